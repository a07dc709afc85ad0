// Console lines on the standard streams, for POSIX and for the web page's
// build (whose streams reach the browser's developer console). Written with
// write() itself, so nothing waits in a buffer for the exit to flush.
#include "platform/console.hpp"

#include <limits.h>
#include <signal.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <poll.h>
#include <sys/signalfd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/interrupt.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The interrupts a run's watch holds: SIGINT, SIGTERM and SIGHUP as blocked
// now, less one ignored. None outside a watch, where one ends the process.
bool held_interrupts(sigset_t& interrupts) {
  sigset_t blocked;
  sigemptyset(&interrupts);
  if (::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0) return false;
  bool any = false;
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    if (sigismember(&blocked, number) != 1 || ::sigaction(number, nullptr, &action) != 0 ||
        action.sa_handler == SIG_IGN)
      continue;
    sigaddset(&interrupts, number);
    any = true;
  }
  return any;
}

// Waits until `descriptor` takes a write or a held interrupt comes; whether
// it takes one. The interrupts stay pending for the run's checkpoint.
bool wait_writable(int descriptor, const sigset_t& interrupts, int& signals) {
  pollfd ready[2] = {{descriptor, POLLOUT, 0}, {-1, POLLIN, 0}};
  int count = 0;
  while ((count = ::poll(ready, 1, 0)) < 0 && errno == EINTR) {
  }
  if (count != 0) return true;
  if (signals < 0) signals = ::signalfd(-1, &interrupts, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signals < 0) return true;  // no way to wait for both: the write waits as it would
  ready[1].fd = signals;
  while (::poll(ready, 2, -1) < 0 && errno == EINTR) {
  }
  return ready[1].revents == 0;
}
#endif

// Every byte of `text` to `descriptor`; the error number of a write that
// failed, else 0. While the run's watch holds the interrupts, a stream that
// nobody reads (a full pipe) is waited on with them, so one ends the wait:
// `interrupted` is set and the rest of the text is left unwritten. Writes
// are then at most PIPE_BUF bytes, which a pipe that has room takes at once.
int write_stream(int descriptor, std::string_view text, bool& interrupted) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  sigset_t interrupts;
  const bool held = held_interrupts(interrupts);
  int signals = -1;
  struct Closer {
    int& descriptor;
    ~Closer() {
      if (descriptor >= 0) ::close(descriptor);
    }
  } closer{signals};
#endif
  while (!text.empty()) {
    std::size_t size = text.size();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (held) {
      if (!wait_writable(descriptor, interrupts, signals)) {
        interrupted = true;
        return 0;
      }
      size = std::min<std::size_t>(size, PIPE_BUF);
    }
#else
    static_cast<void>(interrupted);  // the page's build has no interrupts
#endif
    const ssize_t count = ::write(descriptor, text.data(), size);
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
  bool interrupted = false;
  if (const int error = write_stream(STDOUT_FILENO, text, interrupted); error != 0)
    throw Stop{StopKind::error, "write the standard output: " + error_reason(error), "write"};
  if (interrupted) interrupted_stop();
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
  // An interrupt while nobody reads leaves the line for the next checkpoint to stop at.
  bool interrupted = false;
  write_stream(STDERR_FILENO, text, interrupted);
  if (ignored) ::sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace dotkiln
