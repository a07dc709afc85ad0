// An interrupt that comes while the run is held up writing a console line
// (its standard output or error a full pipe that nobody reads yet) ends the
// wait, the line left unwritten: before the first output, the run ends with
// status 130 and nothing made; between card mode's files, it ends so with
// exactly the files it had completed, each whole; and so even when nobody
// ever reads the pipe.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string_view>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;
#endif

#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

const std::string interrupted_line = "interrupted; outputs this run had not completed are as they were\n";

// Every entry under `root`: a file by its size and a hash of its bytes.
std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = entry.path().lexically_relative(root).string();
    if (!entry.is_regular_file()) {
      entries[path] = "(not a file)";
      continue;
    }
    const std::string bytes = read_file(entry.path().string());
    entries[path] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
  }
  return entries;
}

#ifndef _WIN32
using namespace std::chrono_literals;

struct Ended {
  int status = -1;
  std::string blocked_stream;  // what the run wrote to the full pipe, after the filling
  std::string other_stream;
};

// Whether `pid` sleeps in write() on `descriptor`, or in poll() waiting for
// it to take a write: its system call, or where the kernel holds it.
bool writing_to_full_pipe(pid_t pid, int descriptor) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  std::string first_argument;
  if (call >> number >> first_argument) {
    if (number == std::to_string(SYS_write)) return first_argument == "0x" + std::to_string(descriptor);
#ifdef SYS_poll
    if (number == std::to_string(SYS_poll)) return true;
#endif
    return number == std::to_string(SYS_ppoll);
  }
  std::ifstream where("/proc/" + std::to_string(pid) + "/wchan");
  std::string function;
  return where >> function && (function.find("pipe_write") != std::string::npos ||
                               function.find("poll") != std::string::npos);
}

// Runs dotkiln with `args` in `working_dir`, its `blocked` stream (1 or 2)
// a pipe filled to the brim and the other a file; once it waits on that
// pipe, sends `signal`, then reads the pipe to its end. With `nobody_reads`
// the pipe is read only once the run has ended (or after a minute, when it
// is killed: a run that never ends on its own).
Ended interrupt_while_blocked(const std::vector<std::string>& args, const std::string& working_dir, int blocked,
                              int signal, bool nobody_reads = false) {
  Ended ended;
  TempDir capture;
  TempDir temporary;  // the run's runtime folder, where its claims go
  write_file(capture.file("in"), "");
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe";
    return ended;
  }
  ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
  std::size_t filled = 0;
  for (const std::size_t chunk : {std::size_t{4096}, std::size_t{1}}) {
    const std::string filler(chunk, 'x');
    for (;;) {
      const ssize_t count = ::write(ends[1], filler.data(), chunk);
      if (count <= 0) break;
      filled += static_cast<std::size_t>(count);
    }
  }
  ::fcntl(ends[1], F_SETFL, 0);

  std::vector<std::string> argv_text = {DOTKILN_EXE};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& argument : argv_text) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment_text = {"XDG_RUNTIME_DIR=" + temporary.path()};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!std::string_view(*entry).starts_with("XDG_RUNTIME_DIR=")) environment_text.emplace_back(*entry);
  }
  std::vector<char*> environment;
  for (std::string& entry : environment_text) environment.push_back(entry.data());
  environment.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, capture.file("in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], blocked);
  posix_spawn_file_actions_addopen(&actions, 3 - blocked, capture.file("other").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (started != 0) {
    ::close(ends[0]);
    ADD_FAILURE() << "cannot start " << DOTKILN_EXE;
    return ended;
  }

  bool held = false;
  for (auto waited = 0ms; waited < 60s && !held; waited += 5ms) {
    held = writing_to_full_pipe(pid, blocked);
    if (!held) std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(held) << "the run never waited on its full pipe";
  ::kill(pid, signal);

  int status = 0;
  bool ended_alone = false;
  if (nobody_reads) {
    for (auto waited = 0ms; waited < 60s && !ended_alone; waited += 5ms) {
      ended_alone = ::waitpid(pid, &status, WNOHANG) == pid;
      if (!ended_alone) std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(ended_alone) << "the run did not end while nobody read its pipe";
    if (!ended_alone) ::kill(pid, SIGKILL);
  }
  std::string piped;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(ends[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    piped.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(ends[0]);
  if (!ended_alone) ::waitpid(pid, &status, 0);
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  EXPECT_GE(piped.size(), filled);
  ended.blocked_stream = piped.substr(std::min(filled, piped.size()));
  ended.other_stream = read_file(capture.file("other"));
  // The claims went with the run.
  EXPECT_EQ(testing::list_dir(temporary.path()), std::vector<std::string>{});
  return ended;
}

// A copy of the sample's files, whose dotkiln.json a bare run takes (its
// outputs go into a folder, which an earlier test may have left there).
void copy_sample(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(DOTKILN_SAMPLE_DIR)) {
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), dir.file(entry.path().filename().string()));
  }
}
#endif

TEST(InterruptAtOutput, BeforeTheFirstOutputTheRunMakesNothing_NeedsPosixSignals) {
  if (testing::on_windows) GTEST_SKIP() << "POSIX signals and pipes; tests/windows has the Windows cases";
#ifndef _WIN32
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    copy_sample(dir);
    const auto before = snapshot(dir.path());
    // Held on its first console line, long before the tile folder.
    const Ended run = interrupt_while_blocked({}, dir.path(), 1, signal);
    EXPECT_EQ(run.status, 130);
    EXPECT_EQ(run.other_stream, interrupted_line);
    // The line it was held on never went out: the interrupt ended the wait.
    EXPECT_EQ(run.blocked_stream, "");
    EXPECT_EQ(snapshot(dir.path()), before);
  }
#endif
}

TEST(InterruptAtOutput, CardModeHeldOnItsStopMakesNoFolder_NeedsPosixSignals) {
  if (testing::on_windows) GTEST_SKIP() << "POSIX signals and pipes";
#ifndef _WIN32
  TempDir dir;
  // No card: its first kanji is not blank, which card mode says before it
  // makes its folder.
  write_file(dir.file("mycard.bin"), std::string(256 * 1024, '\xFF'));
  const auto before = snapshot(dir.path());
  const Ended run = interrupt_while_blocked({"mycard.bin"}, dir.path(), 2, SIGINT);
  EXPECT_EQ(run.status, 130);
  EXPECT_TRUE(run.blocked_stream.starts_with("mycard.bin is not a System Card image")) << run.blocked_stream;
  EXPECT_EQ(run.other_stream, "");
  EXPECT_EQ(snapshot(dir.path()), before);
#endif
}

TEST(InterruptAtOutput, CardModeBetweenItsFilesKeepsExactlyTheCompleteOnes_NeedsPosixSignals) {
  if (testing::on_windows) GTEST_SKIP() << "POSIX signals and pipes";
#ifndef _WIN32
  const std::string card = read_file(path_join(DOTKILN_SAMPLE_DIR, "system_card.pce"));
  TempDir reference;
  write_file(reference.file("mycard.pce"), card);
  const testing::ProgramResult whole = testing::run_dotkiln_program({"mycard.pce"}, reference.path());
  ASSERT_EQ(whole.status, 0) << whole.err;

  TempDir dir;
  write_file(dir.file("mycard.pce"), card);
  // Held on the line that says the first file is complete.
  const Ended run = interrupt_while_blocked({"mycard.pce"}, dir.path(), 1, SIGHUP);
  EXPECT_EQ(run.status, 130);
  EXPECT_EQ(run.other_stream, interrupted_line);
  const std::string first = "pcengine_12_V3.0.bdf";
  // The line saying so was held and never went out; the file it names is whole.
  EXPECT_EQ(run.blocked_stream, "");
  ASSERT_EQ(testing::list_dir(dir.file("mycard-fonts")), std::vector<std::string>{first});
  EXPECT_TRUE(read_file(dir.file("mycard-fonts/" + first)) == read_file(reference.file("mycard-fonts/" + first)));
#endif
}

// Held on a full standard output that nobody reads, the run still ends
// with the interrupt: the wait for the pipe ends with it.
TEST(InterruptAtOutput, HeldOnAPipeNobodyReadsTheRunStillEnds_NeedsPosixSignals) {
  if (testing::on_windows) GTEST_SKIP() << "POSIX signals and pipes";
#ifndef _WIN32
  const std::string card = read_file(path_join(DOTKILN_SAMPLE_DIR, "system_card.pce"));
  const struct {
    const char* what;
    bool card_mode;
    int signal;
    std::vector<std::string> made;  // in the fonts folder
  } cases[] = {
      {"a run on its first console line, by SIGINT", false, SIGINT, {}},
      {"a run on its first console line, by SIGTERM", false, SIGTERM, {}},
      {"card mode after its first file, by SIGHUP", true, SIGHUP, {"pcengine_12_V3.0.bdf"}},
      {"card mode after its first file, by SIGINT", true, SIGINT, {"pcengine_12_V3.0.bdf"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.card_mode) write_file(dir.file("mycard.pce"), card);
    else copy_sample(dir);
    const auto before = snapshot(dir.path());
    const Ended run = interrupt_while_blocked(c.card_mode ? std::vector<std::string>{"mycard.pce"}
                                                          : std::vector<std::string>{},
                                              dir.path(), 1, c.signal, true);
    EXPECT_EQ(run.status, 130);
    EXPECT_EQ(run.other_stream, interrupted_line);
    EXPECT_EQ(run.blocked_stream, "");
    if (c.card_mode) EXPECT_EQ(testing::list_dir(dir.file("mycard-fonts")), c.made);
    else EXPECT_EQ(snapshot(dir.path()), before);
  }
#endif
}

}  // namespace
}  // namespace dotkiln
