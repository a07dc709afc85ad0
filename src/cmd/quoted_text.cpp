#include "cmd/quoted_text.hpp"

#include <cstdint>
#include <utf8proc.h>

#include "platform/hex_digits.hpp"

namespace dotkiln {

namespace {

// The code point at `i` and its length in bytes, or 0 where the bytes are
// not UTF-8 (overlong forms, surrogates, values above U+10FFFF, a cut-off
// sequence): then only the first byte is taken, so each stray byte gets its own \xNN.
int decode_utf8(std::string_view s, std::size_t i, std::int32_t& cp) {
  utf8proc_int32_t code_point = 0;
  const utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                                                   static_cast<utf8proc_ssize_t>(s.size() - i), &code_point);
  if (length <= 0) return 0;
  cp = code_point;
  return static_cast<int>(length);
}

bool is_printable(std::int32_t cp) {
  // The space belongs to a separator category, which the switch rejects, so it is accepted first.
  if (cp == ' ') return true;
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN: case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_PC: case UTF8PROC_CATEGORY_PD: case UTF8PROC_CATEGORY_PS:
    case UTF8PROC_CATEGORY_PE: case UTF8PROC_CATEGORY_PI: case UTF8PROC_CATEGORY_PF:
    case UTF8PROC_CATEGORY_PO:
    case UTF8PROC_CATEGORY_SM: case UTF8PROC_CATEGORY_SC: case UTF8PROC_CATEGORY_SK:
    case UTF8PROC_CATEGORY_SO:
      return true;
    default:
      return false;
  }
}

void append_hex(std::string& out, std::uint32_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex_digit(value >> shift);
}

}  // namespace

std::string quote_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    std::int32_t cp = 0;
    int length = decode_utf8(text, i, cp);
    if (length == 0) {
      append_hex_escape(out, static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    std::string_view encoded = text.substr(i, static_cast<std::size_t>(length));
    i += static_cast<std::size_t>(length);
    switch (cp) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\a': out += "\\a"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\v': out += "\\v"; continue;
      default: break;
    }
    if (is_printable(cp)) {
      out += encoded;
    } else if (cp < 0x20) {
      append_hex_escape(out, static_cast<unsigned char>(cp));
    } else if (cp < 0x10000) {
      out += "\\u";
      append_hex(out, static_cast<std::uint32_t>(cp), 4);
    } else {
      out += "\\U";
      append_hex(out, static_cast<std::uint32_t>(cp), 8);
    }
  }
  out += '"';
  return out;
}

std::string quote_path(std::string_view path) {
  std::string without_backslashes;
  for (const char character : path) {
    if (character != '\\') without_backslashes += character;
  }
  const std::string escaped = quote_text(without_backslashes);
  // Escapes beyond the quotes around it: the text needs them all.
  if (escaped.size() != without_backslashes.size() + 2) return quote_text(path);
  std::string quoted(1, '"');
  quoted.append(path).push_back('"');
  return quoted;
}

}  // namespace dotkiln
