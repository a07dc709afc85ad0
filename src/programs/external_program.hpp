#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/interrupt.hpp"
#include "platform/process_start.hpp"

namespace dotkiln {

// What to tell the user when a program fails, from what it wrote; empty
// when its own words say enough.
using FailureAdvice = std::string (*)(std::string_view output);

struct ProgramCall {
  std::string program;
  std::vector<std::string> args;
  FailureAdvice advice = nullptr;
};

// Runs one step of the build: `program` with `args`, waited for. A program
// that cannot be started or that ends with a status other than 0 is a fatal
// stop naming the program, saying which it was, and ending with the last
// lines the program wrote (its output goes to a temporary log, removed
// afterwards) and, on a line of its own, what `advice` makes of that output.
// An interrupt that `interrupts` sees ends the program (see end_program),
// removes its log and throws the interrupted stop.
void run_external_program(const std::string& program, const std::vector<std::string>& args,
                          FailureAdvice advice = nullptr, const InterruptWatch* interrupts = nullptr);

// Runs the calls at once and waits for all of them; then the first call in
// the list that failed is the fatal stop, as above. An interrupt ends them all.
void run_external_programs(const std::vector<ProgramCall>& calls, const InterruptWatch* interrupts = nullptr);

// The stop text for a program that ended with `status`, with the last lines
// of `log` (at most `line_count`) after it, each indented.
std::string failed_program_text(const std::string& what, const std::string& log, std::size_t line_count = 20);

// What to set when a program that died of a signal may have misread its
// arguments: it ran without a UTF-8 locale (`utf8_arguments` false) and one
// of `args` holds a byte outside ASCII. Empty otherwise.
std::string locale_advice(const ProgramEnd& end, bool utf8_arguments, const std::vector<std::string>& args);

}  // namespace dotkiln
