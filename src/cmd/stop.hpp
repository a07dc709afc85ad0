#pragma once
// The two ways a run ends early. Thrown from wherever the failure is found and
// turned into an exit status in one place, the conversion run's entry point.
#include <string>

namespace dotkiln {

enum class StopKind {
  fatal,  // text to standard error as it is, exit status 2
  error,  // text and a line feed to standard error, exit status 1
};

struct Stop {
  StopKind kind;
  std::string text;
};

[[noreturn]] inline void fatal_stop(std::string text) { throw Stop{StopKind::fatal, std::move(text)}; }
[[noreturn]] inline void error_stop(std::string text) { throw Stop{StopKind::error, std::move(text)}; }

}  // namespace dotkiln
