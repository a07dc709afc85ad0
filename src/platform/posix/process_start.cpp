#include "platform/process_start.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/failure.hpp"
#include "platform/program_environment.hpp"
#include "platform/posix/interrupt_state.hpp"

extern char** environ;

namespace dotkiln {

namespace {

// The files `program` may name, in the order posix_spawnp tries them: the
// name itself when it holds a slash, else the name in each folder of PATH,
// an empty folder being the working directory.
std::vector<std::string> program_files(const std::string& program) {
  if (program.empty()) return {};  // no such file
  if (program.find('/') != std::string::npos) return {program};
  const char* variable = std::getenv("PATH");
  const std::string folders = variable != nullptr ? variable : "/bin:/usr/bin";
  std::vector<std::string> files;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    files.push_back(folder.empty() ? program : folder + "/" + program);
    if (end == folders.size()) return files;
    start = end + 1;
  }
}

// Whether `name` is a locale this system has, with UTF-8 characters.
bool is_utf8_locale(const std::string& name) {
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  ::freelocale(locale);
  return utf8;
}

// The child's file descriptor `target` on `path`, opened with `flags`.
bool open_as(int target, const char* path, int flags) {
  const int file = ::open(path, flags | O_CLOEXEC, 0600);
  if (file < 0) return false;
  if (file == target) return ::fcntl(file, F_SETFD, 0) == 0;
  const bool done = ::dup2(file, target) == target;
  ::close(file);
  return done;
}

// Between fork and exec in the child: tells the parent through `report` why
// the program could not be started, and ends.
[[noreturn]] void run_in_child(pid_t parent, int report, const std::vector<std::string>& files, char** argv,
                               char** environment, const char* output) {
  ::setpgid(0, 0);
  int error = 0;
  // posix_spawnp cannot ask for this: a run killed outright takes its programs along.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) error = errno;
  if (error == 0 && ::getppid() != parent) ::_exit(127);  // the run is gone already
  if (error == 0 && !open_as(0, "/dev/null", O_RDONLY)) error = errno;
  // The log the run made empty, in a folder of the user's own: opened as it
  // is, never made again or emptied by name, no link followed.
  const bool log = std::string_view(output) != "/dev/null";
  if (error == 0 && !open_as(1, output, O_WRONLY | (log ? O_NOFOLLOW | O_APPEND : 0))) error = errno;
  if (error == 0 && ::dup2(1, 2) != 2) error = errno;
  sigset_t none;
  sigemptyset(&none);
  if (error == 0) ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
  // An ignored signal stays ignored across exec: the program gets the
  // defaults the run set aside for itself.
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGXFSZ, SIG_DFL);
  // As posix_spawnp: a folder that lacks the program or is not one is
  // passed over, a denied one remembered; a file that is no program is not
  // handed to the shell.
  bool denied = false;
  for (std::size_t i = 0; error == 0 && i < files.size(); ++i) {
    ::execve(files[i].c_str(), argv, environment);
    if (errno == EACCES) denied = true;
    else if (errno != ENOENT && errno != ENOTDIR && errno != ESTALE && errno != ENODEV && errno != ETIMEDOUT) error = errno;
  }
  if (error == 0) error = denied ? EACCES : ENOENT;
  while (::write(report, &error, sizeof error) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

ProgramEnd end_of(int status) {
  if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
  return {false, WIFEXITED(status) ? WEXITSTATUS(status) : 0};
}

// Reaps the program when it has ended; false while it runs.
bool reaped(const RunningProgram& running, ProgramEnd& end) {
  int status = 0;
  pid_t done = 0;
  while ((done = ::waitpid(static_cast<pid_t>(running.id), &status, WNOHANG)) < 0) {
    if (errno != EINTR) throw_failure("cannot wait for", running.program, errno);
  }
  if (done == 0) return false;
  end = end_of(status);
  return true;
}

}  // namespace

RunningProgram start_program(const std::string& program, const std::vector<std::string>& args,
                             const std::string& output_log, const InterruptWatch*) {
  std::vector<std::string> argument_copy;
  argument_copy.reserve(args.size() + 1);
  argument_copy.push_back(program);
  argument_copy.insert(argument_copy.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argument_copy.size() + 1);
  for (std::string& argument : argument_copy) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::vector<std::string> files = program_files(program);
  std::vector<std::string> run_environment;
  for (char** entry = environ; *entry != nullptr; ++entry) run_environment.emplace_back(*entry);
  ProgramEnvironment environment = program_environment(run_environment, is_utf8_locale);
  std::vector<char*> envp;
  envp.reserve(environment.entries.size() + 1);
  for (std::string& entry : environment.entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const char* output = output_log.empty() ? "/dev/null" : output_log.c_str();

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) throw_failure("cannot start", program, errno);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) run_in_child(parent, report[1], files, argv.data(), envp.data(), output);
  const int fork_error = errno;
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    throw_failure("cannot start", program, fork_error);
  }
  // Here too, so the group is there to end whichever of the two runs first.
  ::setpgid(child, child);
  // Nothing to read once exec has closed the pipe: the program runs.
  int error = 0;
  ssize_t got = 0;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    throw_failure("cannot start", program, error);
  }
  return {child, program, environment.utf8_character_type};
}

ProgramEnd wait_program(const RunningProgram& running, const InterruptWatch* interrupts) {
  ProgramEnd end;
  if (interrupts == nullptr) {
    int status = 0;
    while (::waitpid(static_cast<pid_t>(running.id), &status, 0) < 0) {
      if (errno != EINTR) throw_failure("cannot wait for", running.program, errno);
    }
    return end_of(status);
  }
  const InterruptState& state = interrupts->state();
  while (!reaped(running, end)) {
    check_interrupt(interrupts);
    // Wakes when a program ends or an interrupt comes, both blocked. An
    // interrupt taken here is sent again, so it is pending for the check;
    // the second is only a safety net.
    const timespec safety{1, 0};
    const int number = ::sigtimedwait(&state.blocked, nullptr, &safety);
    if (number > 0 && number != SIGCHLD) ::kill(::getpid(), number);
  }
  return end;
}

void end_program(const RunningProgram& running) noexcept {
  const auto child = static_cast<pid_t>(running.id);
  ::kill(-child, SIGTERM);
  // Two seconds to end; the program is looked at without being reaped, so
  // its process group cannot be another's yet when it is killed.
  const timespec tick{0, 20'000'000};
  for (int ticks = 0; ticks < 100; ++ticks) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno != EINTR) break;
    if (info.si_pid == child) break;
    ::nanosleep(&tick, nullptr);
  }
  ::kill(-child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

ProgramEnd run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& output_log) {
  return wait_program(start_program(program, args, output_log));
}

std::string exit_status_text(std::int64_t status) { return std::to_string(status); }

std::string signal_text(std::int64_t number) {
  const char* name = number > 0 && number < NSIG ? ::sigabbrev_np(static_cast<int>(number)) : nullptr;
  return "signal " + std::to_string(number) + (name != nullptr ? std::string(" (SIG") + name + ")" : std::string());
}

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
