// One input line through every line matcher; the hand-written match of the
// OS/2 dump expression is checked against std::regex on the same line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "build/ttx_xml_edit.hpp"
#include "glyphs/ank_bdf_lines.hpp"
#include "mapping/code_maps.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // std::regex recurses per character
  std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos) return 0;  // a line never holds a line feed

  std::string_view first, second;
  if (dotkiln::match_table_line(line, first, second)) {
    dotkiln::table_field_value(first);
    dotkiln::table_field_value(second);
  }
  dotkiln::match_encoding_line(line);
  dotkiln::match_bbx_line(line);
  dotkiln::bitmap_row_value(line);

  static const std::regex expression("<xAvgCharWidth (.+ )*value=\"(\\d+)\"");
  std::smatch match;
  const bool found = std::regex_search(line, match, expression);
  const std::optional<std::string_view> value = dotkiln::avg_char_width_value(line);
  if (found != value.has_value()) std::abort();
  if (found && match[2].str() != *value) std::abort();
  if (value) dotkiln::replace_all(line, *value, "1024");
  return 0;
}
