#include "platform/console.hpp"

#include <fcntl.h>
#include <unistd.h>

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

bool console_window_is_own() { return false; }

void wait_for_enter() {}

void without_library_messages(const std::function<void()>& work) {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Without either, the library's lines show: better than no font.
  const bool quiet = saved >= 0 && nowhere >= 0 && ::dup2(nowhere, STDERR_FILENO) >= 0;
  if (nowhere >= 0) ::close(nowhere);
  auto restore = [&] {
    if (saved < 0) return;
    std::fflush(stderr);
    if (quiet) ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  };
  try {
    work();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

}  // namespace dotkiln
