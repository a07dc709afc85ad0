#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace dotkiln {

// The digits that the expression <xAvgCharWidth (.+ )*value="(\d+)" captures
// in its second group at its leftmost match in `line`, Perl-style (greedy
// repetition); nothing when it does not match.
std::optional<std::string_view> avg_char_width_value(std::string_view line);

// `line` with every non-overlapping occurrence of `value`, left to right,
// replaced by `replacement`.
std::string replace_all(std::string_view line, std::string_view value, std::string_view replacement);

// Copies the OS/2 dump at `ttx_xml_filename` line by line to
// `edited_ttx_xml_filename`, with the xAvgCharWidth value set to 1024. Any
// failure to read or write is a fatal stop. With `verbose_mode` the value
// found is shown on the console.
void edit_ttx_xml(const std::string& ttx_xml_filename, const std::string& edited_ttx_xml_filename, bool verbose_mode);

}  // namespace dotkiln
