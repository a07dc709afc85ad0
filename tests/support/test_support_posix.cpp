// Running the built program on POSIX systems: posix_spawn, and setpriv for
// the unprivileged runs.
#include "support/test_support.hpp"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace dotkiln::testing {


// Starts `argv` (argv[0] is the program path) and waits for it.
static int spawn_and_wait(std::vector<std::string> argv_text, const std::string& working_dir,
                          const std::string& in_path, const std::string& out_path, const std::string& err_path) {
  // The pointers lead into argv_text, taken by value so that its characters are writable and live
  // until the program has started.
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they are added, so the three streams are
  // opened before the folder changes.
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err_path == out_path) {
    // Both streams then share one file offset and their output stays in the order written; opening
    // the file twice would give two offsets, and each stream would overwrite the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // The program is started after this step, so a relative program path is looked up from
  // working_dir.
  posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv_text[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Follows the shell's convention: an exit with 3 gives 3, an end by signal 11 gives 128 + 11 =
  // 139.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

static ProgramResult run_command(const std::vector<std::string>& argv, const std::string& working_dir,
                                 bool capture_both) {
  // Kept apart from working_dir, so tests that list that folder do not find the captured output in
  // it.
  TempDir capture;
  ::chmod(capture.path().c_str(), 0777);  // the program may run as another user
  // An empty standard input of the test's own.
  write_file(capture.file("in"), "");
  ProgramResult result;
  result.status = spawn_and_wait(argv, working_dir, capture.file("in"), capture.file("out"), capture.file("err"));
  result.out = read_file(capture.file("out"));
  result.err = read_file(capture.file("err"));
  if (capture_both) {
    // Runs the command a second time in the same folder, where files left by the first run are
    // still present. Its exit status is dropped; the result keeps the first one.
    spawn_and_wait(argv, working_dir, capture.file("in"), capture.file("both"), capture.file("both"));
    result.both = read_file(capture.file("both"));
  }
  return result;
}

ProgramResult run_dotkiln_program(const std::vector<std::string>& args, const std::string& working_dir,
                                  bool capture_both) {
  std::vector<std::string> argv{DOTKILN_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv, working_dir, capture_both);
}

ProgramResult run_program_at(const std::string& program, const std::vector<std::string>& args,
                             const std::string& working_dir) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv, working_dir, false);
}

ProgramResult run_dotkiln_program_unprivileged(const std::vector<std::string>& args, const std::string& working_dir) {
  if (::geteuid() != 0) return run_dotkiln_program(args, working_dir);
  // The user "nobody" may not reach the build tree, so it gets a copy of the program.
  TempDir bin;
  ::chmod(bin.path().c_str(), 0755);
  const std::string exe = bin.file("dotkiln");
  std::filesystem::copy_file(DOTKILN_EXE, exe);
  // The working folder becomes that user's: one open to everyone is no
  // folder a run writes through.
  if (::chown(working_dir.c_str(), 65534, 65534) != 0) throw std::runtime_error("cannot give " + working_dir + " away");
  // Its own runtime folder, which the test's own would not be.
  const std::string runtime = bin.file("runtime");
  std::filesystem::create_directory(runtime);
  ::chmod(runtime.c_str(), 0700);
  if (::chown(runtime.c_str(), 65534, 65534) != 0) throw std::runtime_error("cannot give " + runtime + " away");
  std::vector<std::string> argv{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                "/usr/bin/env",    "XDG_RUNTIME_DIR=" + runtime,     exe};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv, working_dir, false);
}

ProgramResult run_dotkiln_program_with(const std::vector<std::string>& args, const std::string& working_dir,
                                       const RunSetting& setting) {
  TempDir capture;
  write_file(capture.file("in"), "");
  std::vector<std::string> argv_text{DOTKILN_EXE};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment_text = setting.environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const bool replaced = std::any_of(setting.environment.begin(), setting.environment.end(), [&](const std::string& set) {
      return text.substr(0, text.find('=') + 1) == std::string_view(set).substr(0, set.find('=') + 1);
    });
    if (!replaced) environment_text.emplace_back(text);
  }
  std::vector<char*> environment;
  for (std::string& entry : environment_text) environment.push_back(entry.data());
  environment.push_back(nullptr);
  int pipe_ends[2] = {-1, -1};
  // The reader gone before the run starts: every write fails, whenever it comes.
  if (setting.output_closed && (::pipe(pipe_ends) != 0 || ::close(pipe_ends[0]) != 0))
    throw std::runtime_error("no pipe");
  const std::string in = capture.file("in"), out = capture.file("out"), err = capture.file("err");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    const int input = ::open(in.c_str(), O_RDONLY);
    const int output = setting.output_closed ? pipe_ends[1] : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = setting.errors_with_output ? output : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || error < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(error, 2) < 0 ||
        ::chdir(working_dir.c_str()) != 0)
      ::_exit(126);
    if (setting.file_size_limit != 0) {
      const rlimit limit{setting.file_size_limit, setting.file_size_limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    ::execve(argv[0], argv.data(), environment.data());
    ::_exit(127);
  }
  if (setting.output_closed) ::close(pipe_ends[1]);
  int status = 0;
  const timespec tick{0, 10'000'000};
  for (unsigned ticks = 0; ::waitpid(pid, &status, WNOHANG) == 0; ++ticks) {
    if (ticks == setting.safety_seconds * 100u) ::kill(pid, SIGKILL);
    ::nanosleep(&tick, nullptr);
  }
  ProgramResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = setting.output_closed ? std::string() : read_file(out);
  result.err = setting.errors_with_output ? std::string() : read_file(err);
  return result;
}

// The Windows error number goes unused here, and so has no name.
std::string system_reason(const std::string& posix, unsigned long) { return posix; }

// Linux's numbers for the memory devices: 1,3 is null, 1,7 is full.
bool make_null_device(const std::string& path) {
  // Without the right to make device nodes mknod fails, and the false result lets a test skip
  // itself.
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

bool make_full_device(const std::string& path) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}

bool is_character_device(const std::string& path) {
  struct stat status {};
  // The mode is read only after stat has succeeded, so a missing path gives false. A symbolic link
  // is judged by its target.
  return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

std::string path_state(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return "(nothing)";
  char mode[8];
  std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(status.st_mode & 07777));
  const std::string content = S_ISREG(status.st_mode) ? read_file(path) : S_ISLNK(status.st_mode) ? "(link)" : "(other)";
  return std::string(mode) + " " + std::to_string(status.st_uid) + " " + content;
}

std::map<std::string, std::string> folder_state(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    entries[entry.path().string()] = path_state(entry.path().string());
  return entries;
}

std::string no_other_user() {
  if (::geteuid() != 0) return "acting as another user needs root";
  if (::access("/usr/bin/setpriv", X_OK) != 0) return "no /usr/bin/setpriv to act as another user";
  if (std::system("/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups /bin/true") != 0)
    return "no user 65534 to act as";
  return {};
}

bool as_other_user(const std::string& command) {
  const std::string line = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups /bin/sh -c '" + command + "'";
  return std::system(line.c_str()) == 0;
}

}  // namespace dotkiln::testing
