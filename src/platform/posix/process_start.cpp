#include "platform/process_start.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/failure.hpp"

extern char** environ;

namespace dotkiln {

namespace {

// Owns the spawn file actions so a failure cannot leak them.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
};

}  // namespace

RunningProgram start_program(const std::string& program, const std::vector<std::string>& args,
                             const std::string& output_log) {
  std::vector<std::string> argument_copy;
  argument_copy.reserve(args.size() + 1);
  argument_copy.push_back(program);
  argument_copy.insert(argument_copy.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argument_copy.size() + 1);
  for (std::string& argument : argument_copy) argv.push_back(argument.data());
  argv.push_back(nullptr);

  FileActions files;
  int result = posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
  const char* output = output_log.empty() ? "/dev/null" : output_log.c_str();
  if (result == 0) result = posix_spawn_file_actions_addopen(&files.actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (result == 0) result = posix_spawn_file_actions_adddup2(&files.actions, 1, 2);

  pid_t child = 0;
  if (result == 0) result = posix_spawnp(&child, program.c_str(), &files.actions, nullptr, argv.data(), environ);
  if (result != 0) throw_failure("cannot start", program, result);
  return {child, program};
}

ProgramEnd wait_program(const RunningProgram& running) {
  int status = 0;
  while (::waitpid(static_cast<pid_t>(running.id), &status, 0) < 0) {
    if (errno != EINTR) throw_failure("cannot wait for", running.program, errno);
  }
  if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
  return {false, WIFEXITED(status) ? WEXITSTATUS(status) : 0};
}

ProgramEnd run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& output_log) {
  return wait_program(start_program(program, args, output_log));
}

std::string exit_status_text(std::int64_t status) { return std::to_string(status); }

unsigned processor_count() {
  const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

std::size_t argument_cost(const std::string& argument) { return argument.size() + 1 + sizeof(char*); }

std::size_t argument_budget(const std::string& program, const std::vector<std::string>& fixed_args) {
  // Linux counts the argument and environment strings with their pointers
  // against a quarter of the stack limit, never more than 6 MiB (sysconf
  // reports no cap for an unlimited stack); the margin covers the closing
  // pointers and the interpreter's arguments when the program is a script.
  constexpr std::size_t margin = 4096;
  constexpr long kernel_cap = 6L << 20;
  const long limit = std::min(::sysconf(_SC_ARG_MAX), kernel_cap);
  std::size_t used = margin + argument_cost(program);
  for (const std::string& argument : fixed_args) used += argument_cost(argument);
  for (char** entry = environ; *entry != nullptr; ++entry)
    used += std::char_traits<char>::length(*entry) + 1 + sizeof(char*);
  const std::size_t total = limit > 0 ? static_cast<std::size_t>(limit) : std::size_t{4096} * 32;
  return total > used ? total - used : 0;
}

}  // namespace dotkiln
