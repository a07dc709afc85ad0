#pragma once
#include <string>
#include <vector>

namespace dotkiln {

// Runs `program` with `args` and waits for it: no shell in between, a program
// without a '/' looked up in PATH, working directory and environment
// inherited, standard input, output and error on /dev/null. A program that
// cannot be started or that ends with a status other than 0 is a fatal stop
// naming the program and saying which it was.
void run_program(const std::string& program, const std::vector<std::string>& args);

}  // namespace dotkiln
