#pragma once
// Windows only: the system speaks UTF-16, the program UTF-8.
#include <string>
#include <string_view>

namespace dotkiln {

// UTF-8 text as UTF-16; a byte that is not valid UTF-8 becomes U+FFFD.
std::wstring wide_from_utf8(std::string_view text);
// UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8_from_wide(std::wstring_view text);

}  // namespace dotkiln
