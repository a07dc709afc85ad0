#pragma once
// Starting an external program and waiting for it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/interrupt.hpp"

namespace dotkiln {

struct ProgramEnd {
  bool by_signal = false;  // ended by a signal rather than by exiting
  std::int64_t status = 0;  // the exit status, or the number of that signal
};

// Runs `program` with `args` and waits for it: no shell in between, a program
// without a directory part looked up in the search path, working directory
// and environment inherited, standard input on the null device, standard
// output and error into the file `output_log`, which make_temporary_file
// made (on POSIX opened as it is, never made or emptied by name, no link
// followed), or on the null device when it is empty (POSIX: the environment
// as program_environment makes it). A program that cannot be started, or waited
// for, throws a Failure with the operation "cannot start" ("cannot wait
// for") and the program.
ProgramEnd run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& output_log = {});

// The same in two steps, so that several programs can run at once.
struct RunningProgram {
  std::intptr_t id = 0;  // a process id on POSIX, a process handle on Windows
  std::string program;
  // Whether it reads its arguments as UTF-8: Windows passes them as UTF-16;
  // on POSIX it gets a UTF-8 character type where the run's environment
  // names none and the system has C.UTF-8 (platform/program_environment.hpp).
  bool utf8_arguments = true;
};
// The program cannot outlive the run. POSIX: it leads a process group of its
// own, gets no blocked signals, and the kernel kills it when the process
// that started it dies. Windows: with `interrupts`, it goes into the watch's
// job object, which kills it when the watch ends or the process dies.
RunningProgram start_program(const std::string& program, const std::vector<std::string>& args,
                             const std::string& output_log = {}, const InterruptWatch* interrupts = nullptr);
// Waits for the program to end; every started program must be waited for or
// ended. An interrupt that `interrupts` sees first throws the interrupted
// stop with the program still running.
ProgramEnd wait_program(const RunningProgram& running, const InterruptWatch* interrupts = nullptr);
// Ends a program not yet waited for, with what it started, and waits for it.
// POSIX: SIGTERM to its process group, SIGKILL to the group after a grace
// period; Windows: the process is terminated.
void end_program(const RunningProgram& running) noexcept;

// Finds `program` the way starting it will (a name without a folder in the
// search path) and checks that it is a file that can be started; else a
// Failure "cannot start" naming it, with the reason starting it would give.
void check_program(const std::string& program);

// A program's exit status as messages show it: the number on POSIX; on
// Windows an NTSTATUS crash code in hexadecimal with its name.
std::string exit_status_text(std::int64_t status);

// A signal that ended a program as messages show it: "signal 11 (SIGSEGV)".
std::string signal_text(std::int64_t number);

// How many programs the machine runs at once (at least 1).
unsigned processor_count();

// What one argument takes of the command-line budget.
std::size_t argument_cost(const std::string& argument);

// Bytes left for further arguments on one command line of `program` with
// `fixed_args`: the system's limit less the environment, the program, the
// fixed arguments and a margin.
std::size_t argument_budget(const std::string& program, const std::vector<std::string>& fixed_args);

}  // namespace dotkiln
