#include "glyphs/ank_bdf_lines.hpp"

#include "platform/input_numbers.hpp"

namespace dotkiln {

// Hand-matched: the patterns are fixed prefixes and digit runs, and std::regex
// would still leave the saturating number reads to be done apart.

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads "\d+" (signed: "-?\d+") at `pos` into `out` and moves `pos` past it;
// false when there is no digit.
bool take_number(std::string_view line, std::size_t& pos, bool allow_minus, std::int64_t& out) {
  std::size_t start = pos;
  bool negative = allow_minus && start < line.size() && line[start] == '-';
  if (negative) ++start;
  std::size_t end = start;
  while (end < line.size() && is_digit(line[end])) ++end;
  if (end == start) return false;
  out = read_decimal_int64(line.substr(start, end - start), negative);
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
  return match_box_line(line, "BBX ");
}

std::optional<BoundingBox> match_box_line(std::string_view line, std::string_view prefix) {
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

}  // namespace dotkiln
