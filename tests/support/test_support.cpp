#include "support/test_support.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace dotkiln::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dotkiln-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> list_dir(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Starts `argv` (argv[0] is the program path) and waits for it.
static int spawn_and_wait(std::vector<std::string> argv_text, const std::string& working_dir,
                          const std::string& out_path, const std::string& err_path) {
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err_path == out_path) {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv_text[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

static ProgramResult run_command(const std::vector<std::string>& argv, const std::string& working_dir,
                                 bool capture_both) {
  TempDir capture;
  ::chmod(capture.path().c_str(), 0777);  // the program may run as another user
  ProgramResult result;
  result.status = spawn_and_wait(argv, working_dir, capture.file("out"), capture.file("err"));
  result.out = read_file(capture.file("out"));
  result.err = read_file(capture.file("err"));
  if (capture_both) {
    spawn_and_wait(argv, working_dir, capture.file("both"), capture.file("both"));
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

Stop stop_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Stop& stop) {
    return stop;
  }
  ADD_FAILURE() << "no stop";
  return Stop{StopKind::error, "(no stop)"};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

ProgramResult run_dotkiln_program_unprivileged(const std::vector<std::string>& args, const std::string& working_dir) {
  if (::geteuid() != 0) return run_dotkiln_program(args, working_dir);
  // The user "nobody" may not reach the build tree, so it gets a copy of the program.
  TempDir bin;
  ::chmod(bin.path().c_str(), 0755);
  const std::string exe = bin.file("dotkiln");
  std::filesystem::copy_file(DOTKILN_EXE, exe);
  ::chmod(working_dir.c_str(), 0777);
  std::vector<std::string> argv{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", exe};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv, working_dir, false);
}

}  // namespace dotkiln::testing
