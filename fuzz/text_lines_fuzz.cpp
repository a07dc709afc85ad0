// One input line through every line matcher; the hand-written match of the
// OS/2 dump expression is checked against std::regex on lines it can afford.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "programs/os2_patch.hpp"
#include "glyphs/ank_bdf_lines.hpp"
#include "mapping/code_maps.hpp"
#include "platform/input_numbers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // std::regex recurses per character
  std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos) return 0;  // a line never holds a line feed

  std::string_view first, second;
  if (dotkiln::match_table_line(line, first, second)) {
    dotkiln::read_hex_int32(first);
    dotkiln::read_hex_int32(second);
  }
  dotkiln::match_encoding_line(line);
  dotkiln::match_bbx_line(line);
  dotkiln::read_hex_int32(line);

  const std::optional<std::string_view> value = dotkiln::avg_char_width_value(line);
  if (value) dotkiln::with_average_width(line, *value, "1024");

  // std::regex backtracks through every way of cutting the line at its blanks,
  // so it serves as the oracle only for lines with few of them; and its "."
  // stops at a carriage return, where the Perl-style "." goes on.
  if (std::count(line.begin(), line.end(), ' ') > 12 || line.find('\r') != std::string::npos) return 0;
  static const std::regex expression("<xAvgCharWidth (.+ )*value=\"(\\d+)\"");
  std::smatch match;
  const bool found = std::regex_search(line, match, expression);
  if (found != value.has_value()) std::abort();
  if (found && match[2].str() != *value) std::abort();
  return 0;
}
