#pragma once
#include <string>
#include <vector>

namespace dotkiln {

// Runs one step of the build: `program` with `args`, waited for. A program
// that cannot be started or that ends with a status other than 0 is a fatal
// stop naming the program and saying which it was.
void run_external_program(const std::string& program, const std::vector<std::string>& args);

}  // namespace dotkiln
