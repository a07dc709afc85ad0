#pragma once
// The two code maps: JIS row/cell code to Unicode, and ANK font code to the
// code point written. Built once by the run, before the first glyph.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "mapping/font_type.hpp"

namespace dotkiln {

using CodeMap = std::unordered_map<std::uint32_t, std::uint32_t>;

// The JIS row/cell key of a Shift_JIS code (0 for single-byte codes).
std::uint32_t shift_jis_to_jis_key(std::uint32_t shift_jis);

// The map of every counting line of the table file (the last line for a key
// wins). A file that cannot be opened or read is a fatal stop naming it.
// A file of more than `limit` bytes is a fatal stop too.
CodeMap read_shift_jis_table(const std::string& table_filename, std::size_t limit);
// The same of a table already in memory; `table_name` names it in messages.
CodeMap shift_jis_table_of_text(const std::string& table_name, std::string text);
// A table without a single pair is a fatal stop naming `table_name`.
void require_code_pairs(const CodeMap& jis_to_unicode, const std::string& table_name);

// The line test of the table: "^0x(\w+)\s+0x(\w+)"; sets the two fields,
// which read_hex_int32 turns into numbers.
bool match_table_line(std::string_view line, std::string_view& first, std::string_view& second);

// The code point stored for a JIS code, 0 when the table held none.
std::uint32_t unicode_of_jis(const CodeMap& jis_to_unicode, std::uint32_t jis_code);

// The ANK mapping for an ANK font of `encoding`.
CodeMap ank_code_map(AnkEncoding encoding);

}  // namespace dotkiln
