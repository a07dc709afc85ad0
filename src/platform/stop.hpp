#pragma once
// The ways a run ends early. Thrown from wherever the failure is found and
// turned into an exit status in one place, the program's entry point.
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.hpp"

namespace dotkiln {

enum class StopKind {
  fatal,  // any failure but those below
  error,  // the BDF font, a tile or the script cannot be written; the image cannot be read
  interrupted,  // Ctrl-C, SIGINT, SIGTERM, SIGHUP; on Windows also Ctrl+Break and closing the console
};

struct Stop {
  StopKind kind;
  std::string text;
  // Of a stop that a platform Failure caused: its operation and path, so the
  // run can say where the path came from without reading the text.
  std::string operation = {};
  std::string path = {};
  // Other paths of the run the text shows, so the run can add what it knows
  // of them without searching the text.
  std::vector<std::string> shown_paths = {};
};

[[noreturn]] inline void fatal_stop(std::string text) { throw Stop{StopKind::fatal, std::move(text)}; }
[[noreturn]] inline void error_stop(std::string text) { throw Stop{StopKind::error, std::move(text)}; }
// Thrown at a checkpoint, so the run unwinds as after a failure: what it had
// not completed is removed, the earlier file left in its place.
[[noreturn]] inline void interrupted_stop() {
  throw Stop{StopKind::interrupted, "interrupted; outputs this run had not completed are as they were"};
}

// Runs `work`; a platform Failure inside it becomes a stop of `kind` with the
// failure's text, operation and path. Stops thrown inside pass through unchanged.
template <class Work>
decltype(auto) stop_on_failure(StopKind kind, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const Failure& failure) {
    throw Stop{kind, failure.text(), failure.operation, failure.path};
  }
}

}  // namespace dotkiln
