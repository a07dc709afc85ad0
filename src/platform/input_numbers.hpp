#pragma once
// Numbers read from input files never cause a report: a text that is not a
// number reads as 0, and a value beyond its range as the nearest end.
#include <cstdint>
#include <string_view>

namespace dotkiln {

// A hexadecimal number in the signed 32-bit range, with an optional sign;
// any character that is not a hex digit makes it 0.
std::int32_t read_hex_int32(std::string_view text);

// A run of decimal digits (nothing else) as a signed 64-bit value, negated
// when `negative`, saturated at the ends of the range.
std::int64_t read_decimal_int64(std::string_view digits, bool negative);

}  // namespace dotkiln
