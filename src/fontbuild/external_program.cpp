#include "fontbuild/external_program.hpp"

#include "platform/process_start.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

void run_external_program(const std::string& program, const std::vector<std::string>& args) {
  const ProgramEnd end = stop_on_failure(StopKind::fatal, [&] { return run_program(program, args); });
  if (end.by_signal) fatal_stop(program + " was ended by signal " + std::to_string(end.status));
  if (end.status != 0) fatal_stop(program + " ended with exit status " + std::to_string(end.status));
}

}  // namespace dotkiln
