// Any bytes through the double-quoted escaped form: the result holds no raw
// control byte, no bare quote and only valid UTF-8, and reading its escapes
// back gives the original bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cmd/quoted_text.hpp"

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  std::abort();  // the escapes use lower-case digits only
}

// Reads exactly `digits` digits and leaves `i` just past them. The bound counts the closing quote
// too, but an escape cut short still aborts, because hex_value refuses the quote.
std::uint32_t hex_number(std::string_view quoted, std::size_t& i, int digits) {
  if (i + static_cast<std::size_t>(digits) > quoted.size()) std::abort();
  std::uint32_t value = 0;
  for (int k = 0; k < digits; ++k) value = value * 16 + static_cast<std::uint32_t>(hex_value(quoted[i++]));
  return value;
}

// Surrogates and values above 0x10FFFF have no UTF-8 form, so they abort. As an example, 0x20AC
// takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) std::abort();
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The inverse of the quoting, strict about everything it may hold.
std::string unquote(std::string_view quoted) {
  // The length check matters for a lone quote, which would otherwise pass as both the opening and
  // the closing one.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') std::abort();
  std::string out;
  std::size_t i = 1;
  const std::size_t end = quoted.size() - 1;
  while (i < end) {
    const char c = quoted[i++];
    // Compared as unsigned, because where char is signed the bytes from 0x80 up would be negative
    // and count as control bytes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '"') std::abort();
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash here would be escaping the closing quote.
    if (i >= end) std::abort();
    switch (quoted[i++]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case 'x': out += static_cast<char>(hex_number(quoted, i, 2)); break;
      case 'u': append_utf8(out, hex_number(quoted, i, 4)); break;
      case 'U': append_utf8(out, hex_number(quoted, i, 8)); break;
      default: std::abort();
    }
  }
  return out;
}

// Whether every raw byte outside the escapes forms valid UTF-8.
bool raw_bytes_are_utf8(std::string_view quoted) {
  std::size_t i = 0;
  while (i < quoted.size()) {
    const auto b = static_cast<unsigned char>(quoted[i]);
    // Length 0 marks a byte that cannot start a character: 80 to BF are continuation bytes, C0 and
    // C1 would start overlong forms, and F5 and up would pass 0x10FFFF.
    const int length = b < 0x80                 ? 1
                       : b >= 0xC2 && b <= 0xDF ? 2
                       : b >= 0xE0 && b <= 0xEF ? 3
                       : b >= 0xF0 && b <= 0xF4 ? 4
                                                : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > quoted.size()) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(quoted[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
    }
    i += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string quoted = dotkiln::quote_text(text);
  // Quotes, backslashes and escape letters are ASCII, so the check can run over the whole quoted
  // text without skipping the escapes.
  if (!raw_bytes_are_utf8(quoted)) std::abort();
  if (unquote(quoted) != text) std::abort();
  return 0;
}
