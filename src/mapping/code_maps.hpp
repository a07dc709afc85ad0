#pragma once
// The two code maps: JIS row/cell code to Unicode, and ANK font code to the
// code point written. Process-wide, created empty, filled once by the run.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dotkiln {

using CodeMap = std::unordered_map<std::uint32_t, std::uint32_t>;

extern CodeMap c2u_mapping;
extern CodeMap ank_mapping;

// The JIS row/cell key of a Shift_JIS code (0 for single-byte codes).
std::uint32_t shift_jis_to_jis_key(std::uint32_t shift_jis);

// Enters every counting line of the table file into c2u_mapping. A file that
// cannot be opened or read is a fatal stop naming it.
void read_c2u_mapping_table(const std::string& table_filename);

// The line test of the table: "^0x(\w+)\s+0x(\w+)"; sets the two fields,
// which read_hex_int32 turns into numbers.
bool match_table_line(std::string_view line, std::string_view& first, std::string_view& second);

// The code point stored for a JIS code, 0 when the table held none.
std::uint32_t lookup_c2u(std::uint32_t jis_code);

// Builds ank_mapping for the run's font type.
void init_ank_mapping();

}  // namespace dotkiln
