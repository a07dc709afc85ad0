// A batch run that a signal interrupts while one of its programs runs: the
// program and what it started are ended, the temporary files and tool logs
// removed, the outputs of the earlier run left as they were, and the run ends
// with status 130. Killed outright, it takes its programs along and leaves
// only files whose names say what they are, which the next run clears away.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;
#endif

#include "support/batch_config.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

#ifndef _WIN32
using namespace std::chrono_literals;

// Which program is slow. The slow one writes the pids of itself and of a
// program it started to `pids`, then waits for that program.
enum class Slow { none, potrace, fontforge, ttx_merge };

struct Batch {
  TempDir work;     // the working directory: inputs and outputs
  TempDir tools;    // the stand-in programs
  TempDir temp;     // the run's folder for claims and tool logs (XDG_RUNTIME_DIR)
  TempDir capture;  // standard streams and the pid file
  std::string pids = capture.file("pids");

  Batch() {
    const nlohmann::json config = testing::small_batch_config(tools.path() + "/");
    write_file(work.file("dotkiln.json"), config.dump());
    write_file(work.file("table.txt"), "0x889F\t0x4E9C\n");
    write_file(work.file("header.bdf"), "STARTFONT 2.1\nFONT test\nCHARS 3419\n");
    write_file(work.file("ank.bdf"), "STARTFONT 2.1\nCHARS 0\nENDFONT\n");
    write_file(work.file("card.pce"), std::string(0x30000 + 3418 * 18, '\0'));
    write_file(work.file("template.sfd"), "SplineFontDB: 3.0\n");
    write_file(capture.file("in"), "");
    make_stand_ins(Slow::none, "30");
  }

  void make_stand_ins(Slow slow, const std::string& seconds) {
    const std::string wait = "sleep " + seconds + " & echo \"$$ $!\" > '" + pids + ".new'; mv '" + pids + ".new' '" +
                             pids + "'; wait\n";
    stand_in("potrace", slow == Slow::potrace ? wait : "");
    stand_in("fontforge", "printf 'work font' > work.ttf\n" + std::string(slow == Slow::fontforge ? wait : ""));
    stand_in("ttx",
             "[ \"$1\" = -t ] && printf '<OS_2>\\n    <xAvgCharWidth value=\"500\"/>\\n</OS_2>\\n' > \"$4\"\n"
             "if [ \"$1\" = -m ]; then printf 'new font' > \"$4\"; " +
                 std::string(slow == Slow::ttx_merge ? wait : "") + "fi\n");
  }

  void stand_in(const std::string& name, const std::string& body) const {
    write_file(tools.file(name), "#!/bin/sh\n" + body + "exit 0\n");
    std::filesystem::permissions(tools.file(name), static_cast<std::filesystem::perms>(0755));
  }

  // Starts dotkiln -batch in the working directory, with its folder for
  // claims and logs set, SIGINT ignored when `ignore_interrupt`.
  pid_t start(bool ignore_interrupt = false) const {
    std::vector<std::string> argv_text;
    if (ignore_interrupt) argv_text = {"/bin/sh", "-c", "trap '' INT; exec \"$0\" \"$@\""};
    argv_text.insert(argv_text.end(), {DOTKILN_EXE, "-image", "card.pce", "-batch"});
    std::vector<char*> argv;
    for (std::string& argument : argv_text) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment_text = {"XDG_RUNTIME_DIR=" + temp.path()};
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (!std::string_view(*entry).starts_with("XDG_RUNTIME_DIR=")) environment_text.emplace_back(*entry);
    }
    std::vector<char*> environment;
    for (std::string& entry : environment_text) environment.push_back(entry.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, capture.file("in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, capture.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, capture.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, work.path().c_str());
    pid_t pid = 0;
    const int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(result, 0);
    return pid;
  }

  // The pids the slow program wrote, once it has: it and the program it started.
  std::vector<pid_t> slow_program_pids() const {
    for (auto waited = 0ms; waited < 20s; waited += 10ms) {
      if (testing::file_exists(pids)) {
        std::istringstream words(read_file(pids));
        std::vector<pid_t> found;
        for (pid_t pid = 0; words >> pid;) found.push_back(pid);
        return found;
      }
      std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "the slow program did not start";
    return {};
  }

  // Waits for the run to end and returns its exit status.
  static int ended(pid_t run) {
    int status = 0;
    for (auto waited = 0ms; waited < 20s; waited += 10ms) {
      if (::waitpid(run, &status, WNOHANG) == run) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::this_thread::sleep_for(10ms);
    }
    ::kill(run, SIGKILL);
    ::waitpid(run, &status, 0);
    ADD_FAILURE() << "the run did not end";
    return -1;
  }

  int run_to_end() const { return ended(start()); }
};

// Every entry under `root` with its content, named relative to it.
std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).string();
    files[name] = entry.is_directory() ? "/" : read_file(entry.path().string());
  }
  return files;
}

// Whether `pid` is gone. This test process is the subreaper of the run, so a
// program of the run that lost its parent is reaped here.
bool gone(pid_t pid) {
  for (auto waited = 0ms; waited < 10s; waited += 10ms) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Programs of the run that outlive their parent come to this process for the test.
struct Subreaper {
  Subreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~Subreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};
#endif

TEST(Interrupt, SignalDuringAProgramEndsItAndLeavesTheEarlierOutputs_NeedsPosixSignals) {
  if (testing::on_windows) GTEST_SKIP() << "POSIX signals; tests/windows has the Windows cases";
#ifndef _WIN32
  const Subreaper subreaper;
  struct Case {
    int signal;
    Slow slow;
  };
  for (const Case& c : {Case{SIGINT, Slow::potrace}, Case{SIGTERM, Slow::fontforge}, Case{SIGHUP, Slow::ttx_merge},
                        Case{SIGINT, Slow::ttx_merge}}) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + " while program " + std::to_string(static_cast<int>(c.slow)) +
                 " runs");
    Batch batch;
    ASSERT_EQ(batch.run_to_end(), 0) << read_file(batch.capture.file("err"));
    // The earlier finished font differs from what this run would write.
    write_file(batch.work.file("pcengine_12.ttf"), "earlier font");
    const auto before = snapshot(batch.work.path());
    batch.make_stand_ins(c.slow, "30");

    const pid_t run = batch.start();
    const std::vector<pid_t> programs = batch.slow_program_pids();
    ASSERT_EQ(programs.size(), 2u);
    ::kill(run, c.signal);
    EXPECT_EQ(Batch::ended(run), 130);
    EXPECT_EQ(read_file(batch.capture.file("err")), "interrupted; outputs this run had not completed are as they were\n");
    for (const pid_t program : programs) EXPECT_TRUE(gone(program)) << "program " << program << " still runs";
    // The tiles, the BDF font and the script are written again as they were;
    // the partial font and the tool logs are gone.
    EXPECT_EQ(snapshot(batch.work.path()), before);
    EXPECT_EQ(testing::list_dir(batch.temp.path()), std::vector<std::string>{});
  }
#endif
}

// Started with SIGINT ignored, as by a script's background job, the run
// keeps it ignored, as do its programs.
TEST(Interrupt, AnIgnoredInterruptStaysIgnored_NeedsPosixSignals) {
  if (testing::on_windows) GTEST_SKIP() << "POSIX signals";
#ifndef _WIN32
  Batch batch;
  batch.make_stand_ins(Slow::fontforge, "1");
  const pid_t run = batch.start(true);
  ASSERT_EQ(batch.slow_program_pids().size(), 2u);
  ::kill(run, SIGINT);
  EXPECT_EQ(Batch::ended(run), 0) << read_file(batch.capture.file("err"));
  EXPECT_EQ(read_file(batch.work.file("pcengine_12.ttf")), "new font");
#endif
}

// SIGKILL leaves the run no say: the kernel ends the program it started, and
// what is left is a partial font and a tool log, named so, which the next
// run neither needs, trips on nor takes for its own.
TEST(Interrupt, KilledOutrightTheRunTakesItsProgramAlong_NeedsPosixSignals) {
  if (testing::on_windows) GTEST_SKIP() << "POSIX signals";
#ifndef _WIN32
  const Subreaper subreaper;
  Batch batch;
  write_file(batch.work.file("pcengine_12.ttf"), "earlier font");
  batch.make_stand_ins(Slow::ttx_merge, "30");
  const pid_t run = batch.start();
  const std::vector<pid_t> programs = batch.slow_program_pids();
  ASSERT_EQ(programs.size(), 2u);
  ::kill(run, SIGKILL);
  EXPECT_EQ(Batch::ended(run), 128 + SIGKILL);
  EXPECT_TRUE(gone(programs[0])) << "the program the run started still runs";
  ::kill(programs[1], SIGKILL);  // the program's own child is the program's business
  gone(programs[1]);

  // The partial font, under a name of that run's own.
  std::vector<std::string> partials;
  for (const std::string& name : testing::list_dir(batch.work.path())) {
    if (name.starts_with("pcengine_12.ttf.dotkiln-") && name.ends_with(".partial.ttf")) partials.push_back(name);
  }
  ASSERT_EQ(partials.size(), 1u);
  EXPECT_EQ(read_file(batch.work.file(partials[0])), "new font");
  EXPECT_EQ(read_file(batch.work.file("pcengine_12.ttf")), "earlier font");
  // Beside the log, only the locks that claimed the run's outputs, which
  // the system let go with the run.
  std::vector<std::string> logs;
  for (const std::string& name : testing::list_dir(batch.temp.path())) {
    if (!name.starts_with("dotkiln-claim-")) logs.push_back(name);
  }
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_TRUE(logs[0].starts_with("dotkiln-log-")) << logs[0];

  batch.make_stand_ins(Slow::none, "0");
  EXPECT_EQ(batch.run_to_end(), 0) << read_file(batch.capture.file("err"));
  EXPECT_EQ(read_file(batch.work.file("pcengine_12.ttf")), "new font");
  // Not this run's to remove: the user may.
  EXPECT_EQ(read_file(batch.work.file(partials[0])), "new font");
#endif
}

}  // namespace
}  // namespace dotkiln
