/*
 * Quotes a text byte by byte, putting a backslash form in place of three bytes.
 */
#include "build/fontforge_string.hpp"

namespace dotkiln {

std::string fontforge_string(std::string_view text) {
  std::string literal;
  // The 2 is for the quotes; escapes may grow the string further.
  literal.reserve(text.size() + 2);
  literal += '"';
  for (char byte : text) {
    switch (byte) {
      case '\\':
        literal += "\\\\";
        break;
      case '"':
        literal += "\\\"";
        break;
      case '\n':
        literal += "\\n";
        break;
      default:
        literal += byte;
    }
  }
  literal += '"';
  return literal;
}

}  // namespace dotkiln
