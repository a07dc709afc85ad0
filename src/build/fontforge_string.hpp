#pragma once
#include <string>
#include <string_view>

namespace dotkiln {

// `text` as a double-quoted string literal of FontForge's script language.
// FontForge reads only three escapes inside a string (\\, \" and \n) and drops
// a backslash before anything else, so those three are the only ones written;
// every other byte, tabs and non-ASCII text included, stands as it is.
std::string fontforge_string(std::string_view text);

}  // namespace dotkiln
