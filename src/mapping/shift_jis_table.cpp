#include <string>
#include <string_view>

#include "mapping/code_maps.hpp"
#include "platform/input_numbers.hpp"
#include "platform/line_reader.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

std::uint32_t shift_jis_to_jis_key(std::uint32_t shift_jis) {
  const std::uint32_t hi = (shift_jis & 0xFF00) >> 8;
  const std::uint32_t lo = shift_jis & 0xFF;
  if (hi == 0) return 0;
  std::uint32_t row;
  std::uint32_t cell;
  if (lo <= 0x9E) {
    row = hi <= 0x9F ? 2 * hi - 225 : 2 * hi - 353;
    cell = lo <= 0x7E ? lo - 31 : lo - 32;
  } else {
    row = hi <= 0x9F ? 2 * hi - 224 : 2 * hi - 352;
    cell = lo - 126;
  }
  return row * 256 + cell;  // unsigned wrap-around is intended for malformed codes
}

static bool is_word_char(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

// The white space of the pattern: no vertical tab.
static bool is_space_char(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r'; }

// Matches "^0x(\w+)\s+0x(\w+)" with \s as space, tab, line feed, form feed or
// carriage return. Hand-written: std::regex's classes follow the locale (its
// \s takes a vertical tab), and the fixed shape needs no backtracking.
bool match_table_line(std::string_view line, std::string_view& first, std::string_view& second) {
  std::size_t i = 0;
  auto word_run = [&](std::string_view& field) {
    std::size_t start = i;
    while (i < line.size() && is_word_char(line[i])) ++i;
    field = line.substr(start, i - start);
    return i > start;
  };
  auto hex_prefix = [&] {
    if (line.substr(i, 2) != "0x") return false;
    i += 2;
    return true;
  };
  if (!hex_prefix() || !word_run(first)) return false;
  std::size_t spaces = i;
  while (i < line.size() && is_space_char(line[i])) ++i;
  if (i == spaces) return false;
  return hex_prefix() && word_run(second);
}

static CodeMap table_of_lines(LineReader& reader) {
  CodeMap jis_to_unicode;
  std::string line;
  std::string_view first;
  std::string_view second;
  while (reader.next(line)) {
    if (!match_table_line(line, first, second)) continue;
    const std::int32_t shift_jis = read_hex_int32(first);
    const std::int32_t unicode = read_hex_int32(second);
    jis_to_unicode[shift_jis_to_jis_key(static_cast<std::uint32_t>(shift_jis))] = static_cast<std::uint32_t>(unicode);
  }
  reader.close();
  return jis_to_unicode;
}

CodeMap read_shift_jis_table(const std::string& table_filename, std::size_t limit) {
  return stop_on_failure(StopKind::fatal, [&] {
    LineReader reader(table_filename, limit);
    return table_of_lines(reader);
  });
}

CodeMap shift_jis_table_of_text(const std::string& table_name, std::string text) {
  LineReader reader(table_name, std::move(text));
  return table_of_lines(reader);
}

// Without a single pair every kanji would land under code point 0.
void require_code_pairs(const CodeMap& jis_to_unicode, const std::string& table_name) {
  if (!jis_to_unicode.empty()) return;
  fatal_stop(shown_path(table_name) + ": no line holds a pair of codes like 0x889F<TAB>0x4E9C (a Shift_JIS code, blanks "
             "or a tab, its Unicode code point); use a code page 932 to Unicode table");
}

std::uint32_t unicode_of_jis(const CodeMap& jis_to_unicode, std::uint32_t jis_code) {
  auto found = jis_to_unicode.find(jis_code);
  return found == jis_to_unicode.end() ? 0 : found->second;
}

}  // namespace dotkiln
