#include "platform/console.hpp"

#include <cstdio>
#include <string>

namespace dotkiln {

// In the browser standard output and error reach the developer console only;
// the page shows what the core returns instead.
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

// The page's woff2 library is built without its messages: nothing to hide.
void without_library_messages(const std::function<void()>& work) { work(); }

}  // namespace dotkiln
