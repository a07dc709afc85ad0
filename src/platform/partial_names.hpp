#pragma once
// The names of the files a run writes beside an output before it renames
// them into place: "NAME.dotkiln-XXXXXX.partial" and a suffix. Made here,
// and recognised here when an earlier run left one.
#include <cstddef>
#include <string>
#include <string_view>

namespace dotkiln {

// The letters of the six-letter tag that keeps two runs' files apart.
inline constexpr std::string_view partial_tag_letters = "abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::size_t partial_tag_size = 6;

// The partial file's name for the output named `name` (no folder), with
// `tag`, within `name_limit` bytes: a name too long for the tail is cut
// (at a whole UTF-8 character), so the output still gets its file beside
// it. Empty when not even the tail fits.
std::string partial_file_name(const std::string& name, const std::string& tag, const std::string& suffix,
                              std::size_t name_limit);

// Whether `entry` is a partial file a run made for the output `name`
// without a suffix, as card mode writes them.
bool is_partial_file_of(std::string_view entry, std::string_view name);

}  // namespace dotkiln
