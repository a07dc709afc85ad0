#pragma once
#include <string>
#include <string_view>

namespace dotkiln {

// The double-quoted escaped form of a text: \" and \\, \a \b \f \n \r \t \v,
// \xNN for other control characters and for bytes that are not valid UTF-8,
// \uNNNN / \UNNNNNNNN for other characters that are not printable. Printable
// means a Unicode letter, mark, number, punctuation or symbol, or the ASCII space.
std::string quote_text(std::string_view text);

// A word that may be a path, in double quotes as the system writes it: its
// backslashes single (D:\dumps, not D:\\dumps) unless it needs escapes for
// other characters anyway, which quote_text then gives.
std::string quote_path(std::string_view path);

}  // namespace dotkiln
