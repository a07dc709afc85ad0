#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dotkiln {

// The digits that the expression <xAvgCharWidth (.+ )*value="(\d+)" captures
// in its second group at its leftmost match in `line`, Perl-style (greedy
// repetition); nothing when it does not match.
std::optional<std::string_view> avg_char_width_value(std::string_view line);

// `line` with the value of its xAvgCharWidth element (as avg_char_width_value
// finds it, a view into `line`) set to `replacement`; the rest stays as it is.
std::string with_average_width(std::string_view line, std::string_view value, std::string_view replacement);

// Copies the OS/2 dump at `os2_dump` (at most `limit` bytes) line by line to
// `patched_os2_dump`, with the xAvgCharWidth value set to 1024. Any failure
// to read or write is a fatal stop. With `verbose_mode` the value found is
// shown on the console.
void patch_average_width(const std::string& os2_dump, std::size_t limit, const std::string& patched_os2_dump,
                         bool verbose_mode);

}  // namespace dotkiln
