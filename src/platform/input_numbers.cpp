#include "platform/input_numbers.hpp"

#include <charconv>
#include <limits>

namespace dotkiln {

namespace {

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Value of a run of valid digits in `base`, saturated at the largest uint64.
std::uint64_t saturated_magnitude(std::string_view digits, int base) {
  std::uint64_t value = 0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (result.ec == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
  return value;
}

// A signed value from its sign and magnitude, clamped to [low, high].
std::int64_t clamped(bool negative, std::uint64_t magnitude, std::int64_t low, std::int64_t high) {
  if (negative) {
    const std::uint64_t limit = 0 - static_cast<std::uint64_t>(low);  // |low|, also for the int64 minimum
    return magnitude >= limit ? low : -static_cast<std::int64_t>(magnitude);
  }
  return magnitude >= static_cast<std::uint64_t>(high) ? high : static_cast<std::int64_t>(magnitude);
}

}  // namespace

std::int32_t read_hex_int32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  for (char c : text) {
    if (!is_hex_digit(c)) return 0;
  }
  return static_cast<std::int32_t>(clamped(negative, saturated_magnitude(text, 16),
                                           std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()));
}

std::int64_t read_decimal_int64(std::string_view digits, bool negative) {
  return clamped(negative, saturated_magnitude(digits, 10), std::numeric_limits<std::int64_t>::min(),
                 std::numeric_limits<std::int64_t>::max());
}

}  // namespace dotkiln
