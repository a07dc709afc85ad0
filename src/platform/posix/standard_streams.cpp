// Console lines on the standard streams, for POSIX and for the web page's
// build (whose streams reach the browser's developer console). Written with
// write() itself, so nothing waits in a buffer for the exit to flush.
#include "platform/console.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/stop.hpp"

namespace dotkiln {

namespace {

// Every byte of `text` to `descriptor`; the error number of a write that failed, else 0.
int write_stream(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t count = ::write(descriptor, text.data(), text.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

}  // namespace

void console_line(std::string_view label, std::string_view value) {
  std::string line;
  line.reserve(label.size() + value.size() + 2);
  line.append(label).append(1, ' ').append(value).append(1, '\n');
  console_write(line);
}

void console_write(std::string_view text) {
  // A closed pipe (`| head -1`) or a full disk: the run stops there, with
  // what it had not completed removed, rather than going on unheard.
  if (const int error = write_stream(STDOUT_FILENO, text); error != 0)
    throw Stop{StopKind::error, "write the standard output: " + error_reason(error), "write"};
}

void error_write(std::string_view text) {
  // Also after the run's interrupt watch, which ignores SIGPIPE while it
  // lives, has gone: a closed standard error must not end the process
  // before it exits with the run's status.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  const bool ignored = ::sigaction(SIGPIPE, &ignore, &previous) == 0;
  write_stream(STDERR_FILENO, text);
  if (ignored) ::sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace dotkiln
