#include "platform/interrupt.hpp"

#include <csignal>
#include <ctime>

#include "platform/posix/interrupt_state.hpp"

namespace dotkiln {

InterruptWatch::InterruptWatch() : state_(std::make_unique<InterruptState>()) {
  InterruptState& state = *state_;
  sigemptyset(&state.watched);
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    if (::sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
    sigaddset(&state.watched, number);
  }
  state.blocked = state.watched;
  sigaddset(&state.blocked, SIGCHLD);
  ::pthread_sigmask(SIG_BLOCK, &state.blocked, &state.previous);
  // A closed standard output or a file-size limit would end the process
  // where it stands, leaving partial files: ignored, the write fails and
  // the run stops as after any other write error.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &state.previous_pipe);
  ::sigaction(SIGXFSZ, &ignore, &state.previous_file_size);
}

InterruptWatch::~InterruptWatch() {
  // Taken, so that unblocking does not deliver them: the run has ended as it
  // says, stopped or complete.
  const timespec none{0, 0};
  while (::sigtimedwait(&state_->watched, nullptr, &none) > 0) {
  }
  ::pthread_sigmask(SIG_SETMASK, &state_->previous, nullptr);
  ::sigaction(SIGPIPE, &state_->previous_pipe, nullptr);
  ::sigaction(SIGXFSZ, &state_->previous_file_size, nullptr);
}

bool InterruptWatch::interrupted() const {
  sigset_t pending;
  if (::sigpending(&pending) != 0) return false;
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    if (sigismember(&state_->watched, number) == 1 && sigismember(&pending, number) == 1) return true;
  }
  return false;
}

}  // namespace dotkiln
