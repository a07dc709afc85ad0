#pragma once
#include <signal.h>

namespace dotkiln {

struct InterruptState {
  sigset_t watched;   // the interrupts: SIGINT, SIGTERM, SIGHUP, less those started ignored
  sigset_t blocked;   // those and SIGCHLD
  sigset_t previous;  // the mask before the watch
  // SIGPIPE and SIGXFSZ as they were: ignored while the watch lives.
  struct sigaction previous_pipe;
  struct sigaction previous_file_size;
};

}  // namespace dotkiln
