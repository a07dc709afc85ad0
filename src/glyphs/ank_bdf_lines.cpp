#include "glyphs/ank_bdf_lines.hpp"

#include <charconv>
#include <limits>

namespace dotkiln {

// Hand-matched: the patterns are fixed prefixes and digit runs, and std::regex
// would still leave the saturating number reads to be written by hand.

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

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

// Reads "\d+" (signed: "-?\d+") at `pos` into `out` and moves `pos` past it;
// false when there is no digit.
bool take_number(std::string_view line, std::size_t& pos, bool allow_minus, std::int64_t& out) {
  std::size_t start = pos;
  bool negative = allow_minus && start < line.size() && line[start] == '-';
  if (negative) ++start;
  std::size_t end = start;
  while (end < line.size() && is_digit(line[end])) ++end;
  if (end == start) return false;
  out = clamped(negative, saturated_magnitude(line.substr(start, end - start), 10),
                std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
  pos = end;
  return true;
}

bool take_space(std::string_view line, std::size_t& pos) {
  if (pos >= line.size() || line[pos] != ' ') return false;
  ++pos;
  return true;
}

}  // namespace

std::optional<std::uint32_t> match_encoding_line(std::string_view line) {
  constexpr std::string_view prefix = "ENCODING ";
  if (!line.starts_with(prefix)) return std::nullopt;
  std::size_t pos = prefix.size();
  std::int64_t code = 0;
  if (!take_number(line, pos, false, code)) return std::nullopt;
  return static_cast<std::uint32_t>(code > 0xFFFF ? 0xFFFF : code);
}

std::optional<BoundingBox> match_bbx_line(std::string_view line) {
  constexpr std::string_view prefix = "BBX ";
  if (!line.starts_with(prefix)) return std::nullopt;
  std::size_t pos = prefix.size();
  BoundingBox box;
  if (take_number(line, pos, false, box.bbx_width) && take_space(line, pos) &&
      take_number(line, pos, false, box.bbx_height) && take_space(line, pos) &&
      take_number(line, pos, true, box.bbx_x) && take_space(line, pos) && take_number(line, pos, true, box.bbx_y)) {
    return box;
  }
  return std::nullopt;
}

std::int32_t bitmap_row_value(std::string_view line) {
  bool negative = false;
  if (!line.empty() && (line[0] == '+' || line[0] == '-')) {
    negative = line[0] == '-';
    line.remove_prefix(1);
  }
  if (line.empty()) return 0;
  for (char c : line) {
    if (!is_hex_digit(c)) return 0;
  }
  return static_cast<std::int32_t>(clamped(negative, saturated_magnitude(line, 16),
                                           std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()));
}

}  // namespace dotkiln
