// Console lines on the C standard streams, for POSIX and for the web page's
// build (whose streams reach the browser's developer console).
#include "platform/console.hpp"

#include <cstdio>
#include <string>

namespace dotkiln {

void console_line(std::string_view label, std::string_view value) {
  std::string line;
  line.reserve(label.size() + value.size() + 2);
  line.append(label).append(1, ' ').append(value).append(1, '\n');
  console_write(line);
}

void console_write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void error_write(std::string_view text) {
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace dotkiln
