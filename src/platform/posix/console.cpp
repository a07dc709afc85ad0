/*
 * Silences standard error at the descriptor level while a piece of work runs, then puts it back,
 * also when the work throws; the two console-window functions do nothing here.
 */
#include "platform/console.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace dotkiln {

bool console_window_is_own() { return false; }

void wait_for_enter() {}

void without_library_messages(const std::function<void()>& work) {
  // Flushed first, so that text still buffered reaches the real standard error and not the null
  // device.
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
