#pragma once
// Number formatting for the glyph writers: lower-case hexadecimal and decimal
// into a caller's character buffer, with no locale and no allocation, since
// it runs several times for every glyph.
#include <cstdint>
#include <string_view>

#include "platform/hex_digits.hpp"

namespace dotkiln {

// Enough room for any 64-bit value in either base, with a sign.
inline constexpr int number_text_capacity = 24;

struct NumberText {
  char digits[number_text_capacity];
  int size = 0;
  std::string_view view() const { return {digits, static_cast<std::size_t>(size)}; }
};

// `value` in lower-case hexadecimal, zero-filled to at least `min_digits`
// (at most 16), as printf's "%0*x" writes an unsigned value.
inline NumberText hex_text(std::uint64_t value, int min_digits = 1) {
  char reversed[16];
  int n = 0;
  do {
    reversed[n++] = hex_digit(static_cast<unsigned>(value));
    value >>= 4;
  } while (value != 0);
  if (min_digits > 16) min_digits = 16;
  while (n < min_digits) reversed[n++] = '0';
  NumberText text;
  while (n > 0) text.digits[text.size++] = reversed[--n];
  return text;
}

// `value` in decimal, a minus sign before negative values.
inline NumberText decimal_text(std::int64_t value) {
  NumberText text;
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    text.digits[text.size++] = '-';
    magnitude = ~magnitude + 1;
  }
  char reversed[20];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (n > 0) text.digits[text.size++] = reversed[--n];
  return text;
}

// A signed value as "%0*x" would show it in the code-point fields: the
// magnitude in hexadecimal, a minus sign first when negative (never the case
// for the code points of a run, but defined all the same).
inline NumberText signed_hex_text(std::int64_t value, int min_digits) {
  if (value >= 0) return hex_text(static_cast<std::uint64_t>(value), min_digits);
  NumberText magnitude = hex_text(~static_cast<std::uint64_t>(value) + 1, min_digits);
  NumberText text;
  text.digits[text.size++] = '-';
  for (int i = 0; i < magnitude.size; ++i) text.digits[text.size++] = magnitude.digits[i];
  return text;
}

}  // namespace dotkiln
