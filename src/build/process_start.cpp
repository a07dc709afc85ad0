/*
 * Starts a program with posix_spawnp and waits for its end, turning a failed start, wait or exit
 * into a fatal stop. The argument vector and the file actions are built in the parent; the child
 * applies the actions before the program begins.
 */
#include "build/process_start.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "cmd/stop.hpp"

extern char** environ;

namespace dotkiln {

namespace {

// Owns the spawn file actions so a stop cannot leak them.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
};

}  // namespace

void run_program(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> argument_copy;
  argument_copy.reserve(args.size() + 1);
  argument_copy.push_back(program);
  argument_copy.insert(argument_copy.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argument_copy.size() + 1);
  // The pointers lead into argument_copy, which must not change until the spawn returns.
  for (std::string& argument : argument_copy) argv.push_back(argument.data());
  argv.push_back(nullptr);

  FileActions files;
  int rc = posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
  if (rc == 0) rc = posix_spawn_file_actions_addopen(&files.actions, 1, "/dev/null", O_WRONLY, 0);
  // Standard error copies descriptor 1, so this must follow the open that puts /dev/null there.
  if (rc == 0) rc = posix_spawn_file_actions_adddup2(&files.actions, 1, 2);

  pid_t pid = 0;
  // The spawn functions return the error number instead of setting errno, hence strerror(rc)
  // below.
  if (rc == 0) rc = posix_spawnp(&pid, program.c_str(), &files.actions, nullptr, argv.data(), environ);
  if (rc != 0) fatal_stop("cannot start " + program + ": " + std::strerror(rc));

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    // A signal caught while waiting is no failure: the wait begins again.
    if (errno != EINTR) fatal_stop("cannot wait for " + program + ": " + std::strerror(errno));
  }
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) != 0)
      fatal_stop(program + " ended with exit status " + std::to_string(WEXITSTATUS(status)));
  } else if (WIFSIGNALED(status)) {
    fatal_stop(program + " was ended by signal " + std::to_string(WTERMSIG(status)));
  }
}

}  // namespace dotkiln
