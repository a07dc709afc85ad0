#pragma once
// The conversion run: the program's stages in order, and the one place that
// turns how the run ended into the process exit status.
#include <string>
#include <vector>

#include "cmd/options.hpp"

namespace dotkiln {

// Runs the stages after the command line has been read. Failures are thrown
// as Stop (or, from the platform, as Failure).
void conversion_run(const Options& options);

// The whole program: reads the command line (`program` is the path as
// invoked, `args` the arguments after it) and returns the exit status.
int run_dotkiln(const std::string& program, const std::vector<std::string>& args);

}  // namespace dotkiln
