#pragma once
// Hexadecimal digits, in one table: lower case, as dotkiln's files, names and
// escapes write them; upper case where a message shows a number as its reader
// knows it (the byte 0x8E, the status 0xC0000005).
#include <string>

namespace dotkiln {

inline constexpr char hex_digits[] = "0123456789abcdef";

enum class HexCase { lower, upper };

// The digit of `value & 0xF`.
constexpr char hex_digit(unsigned value, HexCase letters = HexCase::lower) {
  const char digit = hex_digits[value & 0xF];
  return letters == HexCase::upper && digit >= 'a' ? static_cast<char>(digit - 'a' + 'A') : digit;
}

// The escape a message shows a control character (or a byte that is no
// character) by: \x1b.
inline void append_hex_escape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += hex_digit(byte >> 4);
  out += hex_digit(byte);
}

}  // namespace dotkiln
