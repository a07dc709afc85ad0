#include "programs/fontforge_string.hpp"

namespace dotkiln {

static bool needs_escape(char byte) { return byte == '\\' || byte == '"' || byte == '\n'; }

std::string fontforge_string(std::string_view text) {
  std::string expression;
  expression.reserve(text.size() + 2);
  bool in_literal = false;
  auto start_term = [&expression] {
    if (!expression.empty()) expression += '+';
  };
  for (char byte : text) {
    if (byte == '\r' || (!in_literal && needs_escape(byte))) {
      if (in_literal) expression += '"';
      in_literal = false;
      start_term();
      expression += "Chr(" + std::to_string(static_cast<unsigned char>(byte)) + ")";
      continue;
    }
    if (!in_literal) {
      start_term();
      expression += '"';
      in_literal = true;
    }
    switch (byte) {
      case '\\':
        expression += "\\\\";
        break;
      case '"':
        expression += "\\\"";
        break;
      case '\n':
        expression += "\\n";
        break;
      default:
        expression += byte;
    }
  }
  if (in_literal) expression += '"';
  if (expression.empty()) expression = "\"\"";
  return expression;
}

}  // namespace dotkiln
