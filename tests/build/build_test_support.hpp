#pragma once
// Shared by the build tests: run parameters reset to a known state, and
// catching the stops the code under test throws.
#include <functional>
#include <string>
#include <vector>

#include "cmd/stop.hpp"

namespace dotkiln::testing {

// Sets every run parameter and the configuration back to its empty state.
void reset_run_params();

// Runs `action`, which must end with a stop, and returns that stop.
Stop stop_of(const std::function<void()>& action);

// The lines of `text`, split at line feeds; a last line feed ends the last line.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace dotkiln::testing
