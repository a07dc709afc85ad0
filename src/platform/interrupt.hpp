#pragma once
// Ctrl-C and its kin during a run. Rather than end the process where it
// stands, an interrupt waits for the run's next checkpoint, which throws it
// as a stop: the run then unwinds as after a failure, ending the programs it
// started and removing what it had not completed.
#include <memory>

#include "platform/stop.hpp"

namespace dotkiln {

struct InterruptState;  // one per platform

// While it lives, interrupts wait for a checkpoint. POSIX: SIGINT, SIGTERM
// and SIGHUP are blocked and stay pending (one the process was started with
// ignored, as by nohup, stays ignored), and so is SIGCHLD, which wakes
// waiting for a program; SIGPIPE and SIGXFSZ are ignored, so a closed
// standard output or a file-size limit is a failed write that stops the run
// like any other (the programs it starts get them back). Windows: Ctrl+C, Ctrl+Break and closing the
// console set an event of this process's own; the watch also holds the job
// object that every program the run starts goes into, which kills them all
// when it closes, even when the process is killed outright. One watch at a
// time; an interrupt that comes after the last checkpoint, when the run has
// completed, is let go when the watch ends.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // Whether an interrupt has come.
  bool interrupted() const;
  // For the platform's process start.
  const InterruptState& state() const { return *state_; }

 private:
  std::unique_ptr<InterruptState> state_;
};

// A checkpoint: throws the interrupted stop once `watch` has seen an
// interrupt. Parts of the run called without a watch (tests) have none.
inline void check_interrupt(const InterruptWatch* watch) {
  if (watch != nullptr && watch->interrupted()) interrupted_stop();
}

}  // namespace dotkiln
