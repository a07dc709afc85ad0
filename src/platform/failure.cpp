#include "platform/failure.hpp"

#include <cstring>

#include "platform/hex_digits.hpp"

namespace dotkiln {

std::string Failure::text() const { return operation + " " + shown_path(path) + ": " + reason; }

namespace {

bool is_control_byte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

bool has_control_character(const std::string& path) {
  for (const char character : path) {
    if (is_control_byte(static_cast<unsigned char>(character))) return true;
  }
  return false;
}

std::string shown_path(const std::string& path) {
  if (!has_control_character(path)) return path;
  std::string shown;
  for (const char character : path) {
    const auto byte = static_cast<unsigned char>(character);
    switch (character) {
      case '\n': shown += "\\n"; break;
      case '\t': shown += "\\t"; break;
      case '\r': shown += "\\r"; break;
      case '\f': shown += "\\f"; break;
      case '\b': shown += "\\b"; break;
      default:
        if (is_control_byte(byte)) {
          append_hex_escape(shown, byte);
        } else {
          shown += character;
        }
    }
  }
  return shown;
}

std::string error_reason(int error_number) { return std::strerror(error_number); }

void throw_failure(std::string operation, std::string path, int error_number) {
  throw Failure{std::move(operation), std::move(path), error_reason(error_number)};
}

}  // namespace dotkiln
