// Another local user against a run started by root (or anyone) in a folder
// others may write, as /tmp: what they plant where the run keeps its claims
// and tool logs makes it create nothing, wait for nothing, and stop only
// with a message naming what is wrong and whose it is. Each case runs in a
// sticky world-writable folder of the test's own standing in for /tmp, and
// checks a file of the user's outside the run's folders, and the run's own
// folder, after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/failure.hpp"
#include "platform/output_claims.hpp"
#include "support/batch_config.hpp"
#include "support/test_support.hpp"

#ifndef _WIN32
#include "platform/posix/private_folder.hpp"
#endif

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

#ifndef _WIN32
constexpr uid_t other_user = 65534;  // nobody, on Debian and most systems

// The test's own stand-in for the machine: "tmp" sticky and open to all, the
// run's folder "work" with a small 12-dot run's inputs, the user's files
// "victim.txt" and "mine/" beside them.
struct Machine {
  TempDir root;
  std::string tmp = root.file("tmp");
  std::string work = root.file("work");
  std::string victim = root.file("victim.txt");
  std::string mine = root.file("mine");
  std::string claims = tmp + "/dotkiln-" + std::to_string(::geteuid());
  Machine() {
    ::chmod(root.path().c_str(), 0755);  // the other user reaches "tmp"
    for (const std::string& folder : {tmp, work, mine}) std::filesystem::create_directory(folder);
    ::chmod(tmp.c_str(), 01777);
    ::chmod(work.c_str(), 0755);
    ::chmod(mine.c_str(), 0700);
    write_file(victim, "the user's own");
    ::chmod(victim.c_str(), 0600);
    write_file(path_join(mine, "notes.txt"), "mine");
    nlohmann::json config = testing::small_batch_config("./");
    write_file(path_join(work, "dotkiln.json"), config.dump());
    write_file(path_join(work, "table.txt"), "0x889F\t0x4E9C\n");
    write_file(path_join(work, "header.bdf"), "STARTFONT 2.1\nFONT test\nCHARS 3419\n");
    write_file(path_join(work, "ank.bdf"), "STARTFONT 2.1\nCHARS 0\nENDFONT\n");
    write_file(path_join(work, "card.pce"), std::string(0x30000 + 3418 * 18, '\0'));
  }
};

TEST(OtherUsers, WhatAnotherUserPlantsWhereClaimsAndLogsGoNeverMakesTheRunCreateWaitOrStopSilently_NeedsOtherUser) {
  if (const std::string reason = testing::no_other_user(); !reason.empty()) GTEST_SKIP() << reason;
  const std::string advice =
      ": another user could put files of theirs where dotkiln opens its own; remove it, or set XDG_RUNTIME_DIR to a "
      "folder only you may enter";
  const std::string user = std::to_string(::geteuid());
  // The places stand in for $XDG_RUNTIME_DIR, /run/user and /tmp: "runtime"
  // and "users" inside the test's sticky "tmp", which itself stands in for /tmp.
  const auto places = [](const Machine& m) {
    return PrivateFolderPlaces{m.tmp + "/runtime", m.tmp + "/users", m.tmp};
  };
  const struct {
    const char* what;
    std::function<void(Machine&)> prepare;
    std::function<PrivateFolderPlaces(const Machine&)> places;
    std::function<std::string(const Machine&)> err;  // empty: the folder is taken
    std::function<std::string(const Machine&)> taken;
  } cases[] = {
      {"a folder of the other user's at the claims folder's name, open to all, holding a link to the user's file",
       [](Machine& m) {
         ASSERT_TRUE(testing::as_other_user("mkdir " + m.claims + " && chmod 0777 " + m.claims + " && ln -s " + m.victim + " " +
                                   m.claims + "/dotkiln-claim-0000000000000000.lock"));
       },
       places,
       [&](const Machine& m) {
         return "use " + m.claims + ": dotkiln keeps its claims and tool logs in a folder of that name of yours, but "
                "it belongs to user 65534 (nobody) with mode 0777" + advice;
       },
       nullptr},
      {"a link at the claims folder's name to a folder of the user's",
       [](Machine& m) { ASSERT_TRUE(testing::as_other_user("ln -s " + m.mine + " " + m.claims)); }, places,
       [&](const Machine& m) {
         return "use " + m.claims + ": dotkiln keeps its claims and tool logs in a folder of that name of yours, but "
                "it belongs to user 65534 (nobody) with mode 0777" + advice;
       },
       nullptr},
      {"a FIFO at the claims folder's name",
       [](Machine& m) { ASSERT_TRUE(testing::as_other_user("mkfifo -m 0644 " + m.claims)); }, places,
       [&](const Machine& m) {
         return "use " + m.claims + ": dotkiln keeps its claims and tool logs in a folder of that name of yours, but "
                "it belongs to user 65534 (nobody) with mode 0644" + advice;
       },
       nullptr},
      {"the user's own claims folder, but open to all",
       [](Machine& m) { std::filesystem::create_directory(m.claims), ::chmod(m.claims.c_str(), 0777); }, places,
       [&](const Machine& m) {
         return "use " + m.claims + ": dotkiln keeps its claims and tool logs in a folder of that name of yours, but "
                "it belongs to user 0 (root) with mode 0777" + advice;
       },
       nullptr},
      {"a temporary folder of the other user's",
       [](Machine& m) { ASSERT_TRUE(testing::as_other_user("mkdir -m 0755 " + m.tmp + "/theirs")); },
       [](const Machine& m) { return PrivateFolderPlaces{"", m.tmp + "/users", m.tmp + "/theirs"}; },
       [&](const Machine& m) {
         return "use " + m.tmp + "/theirs: dotkiln keeps its claims and tool logs in the temporary folder, but it "
                "belongs to user 65534 (nobody) with mode 0755" + advice;
       },
       nullptr},
      {"a runtime folder of the other user's is passed over",
       [](Machine& m) { ASSERT_TRUE(testing::as_other_user("mkdir -m 0700 " + m.tmp + "/runtime")); }, places, nullptr,
       [](const Machine& m) { return m.claims; }},
      {"the user's own folder among the runtime folders is taken when the variable names none",
       [&](Machine& m) {
         std::filesystem::create_directory(m.tmp + "/users");
         std::filesystem::create_directory(m.tmp + "/users/" + user);
         ::chmod((m.tmp + "/users/" + user).c_str(), 0700);
       },
       places, nullptr, [&](const Machine& m) { return m.tmp + "/users/" + user; }},
      {"one of the other user's at the user's number among the runtime folders is passed over",
       [&](Machine& m) {
         std::filesystem::create_directory(m.tmp + "/users");
         ::chmod((m.tmp + "/users").c_str(), 0777);
         ASSERT_TRUE(testing::as_other_user("mkdir -m 0700 " + m.tmp + "/users/" + user));
       },
       places, nullptr, [](const Machine& m) { return m.claims; }},
      {"the user's own but open to others among the runtime folders is passed over",
       [&](Machine& m) {
         std::filesystem::create_directory(m.tmp + "/users");
         std::filesystem::create_directory(m.tmp + "/users/" + user);
         ::chmod((m.tmp + "/users/" + user).c_str(), 0755);
       },
       places, nullptr, [](const Machine& m) { return m.claims; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Machine machine;
    c.prepare(machine);
    const std::string victim_before = testing::path_state(machine.victim);
    const auto mine_before = testing::folder_state(machine.mine);
    PrivateFolder folder;
    std::string err;
    try {
      open_private_folder(folder, c.places(machine));
    } catch (const Failure& failure) {
      err = failure.text();
    }
    if (c.err) {
      EXPECT_EQ(err, c.err(machine));
      EXPECT_EQ(folder.descriptor, -1);
    } else {
      EXPECT_EQ(err, "");
      EXPECT_EQ(folder.path, c.taken(machine));
      EXPECT_GE(folder.descriptor, 0);
    }
    EXPECT_EQ(testing::path_state(machine.victim), victim_before);
    EXPECT_EQ(testing::folder_state(machine.mine), mine_before);
  }
}

// The folders the outputs are written through: a stop naming the folder and
// its owner before anything is written, unless the user (or root) owns it
// and others may not write it, or it is sticky as /tmp is.
TEST(OtherUsers, AnOutputFolderAnotherUserCouldChangeIsAStopBeforeAnyWrite_NeedsOtherUser) {
  if (const std::string reason = testing::no_other_user(); !reason.empty()) GTEST_SKIP() << reason;
  const std::string advice =
      ", so another user could put a link or a file of theirs where dotkiln writes; write into a folder of your own (";
  const struct {
    const char* what;
    std::function<void(Machine&, nlohmann::json&)> prepare;
    int status;
    std::function<std::string(const Machine&)> err;
  } cases[] = {
      {"the BDF font in a folder of the other user's",
       [](Machine& m, nlohmann::json& config) {
         ASSERT_TRUE(testing::as_other_user("mkdir -m 0755 " + m.tmp + "/theirs"));
         config["outputBdf"] = m.tmp + "/theirs/out.bdf";
       },
       1,
       [&](const Machine& m) {
         return "open " + m.tmp + "/theirs/out.bdf: its folder is not one to trust: " + m.tmp +
                "/theirs belongs to user 65534 (nobody), mode 0755" + advice + "\"outputBdf\" in dotkiln.json)\n";
       }},
      {"the tile folder to be made inside a folder of the other user's",
       [](Machine& m, nlohmann::json& config) {
         ASSERT_TRUE(testing::as_other_user("mkdir -m 0777 " + m.tmp + "/theirs"));
         config["pbmDir"] = m.tmp + "/theirs/tiles";
       },
       1,
       [&](const Machine& m) {
         return "open " + m.tmp + "/theirs/tiles/u0000.pbm: its folder is not one to trust: " + m.tmp +
                "/theirs belongs to user 65534 (nobody), mode 0777" + advice + "\"pbmDir\" in dotkiln.json)\n";
       }},
      {"the script in a folder of the user's that everyone may write",
       [](Machine& m, nlohmann::json& config) {
         std::filesystem::create_directory(path_join(m.work, "open"));
         ::chmod(path_join(m.work, "open").c_str(), 0777);
         config["fontForgeScript"] = "open/font.pe";
       },
       1,
       [&](const Machine& m) {
         return "open open/font.pe: its folder is not one to trust: " + m.work +
                "/open may be written by others, mode 0777" + advice +
                "\"fontForgeScript\" in dotkiln.json; relative paths are taken from the working directory " + m.work +
                ")\n";
       }},
      {"the BDF font in the sticky temporary folder itself",
       [](Machine& m, nlohmann::json& config) { config["outputBdf"] = m.tmp + "/out.bdf"; }, 0,
       [](const Machine&) { return std::string(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Machine machine;
    nlohmann::json config = testing::small_batch_config("./");
    c.prepare(machine, config);
    write_file(path_join(machine.work, "dotkiln.json"), config.dump());
    const std::string victim_before = testing::path_state(machine.victim);
    const auto work_before = testing::folder_state(machine.work);
    const auto tmp_before = testing::folder_state(machine.tmp);
    testing::RunSetting setting;
    const testing::ProgramResult run = testing::run_dotkiln_program_with({"-image", "card.pce"}, machine.work, setting);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err(machine));
    EXPECT_EQ(testing::path_state(machine.victim), victim_before);
    if (c.status != 0) {
      EXPECT_TRUE(testing::folder_state(machine.work) == work_before);
      EXPECT_TRUE(testing::folder_state(machine.tmp) == tmp_before);
    }
  }
}

// The claims live in the runtime folder, not in the temporary folder: a run
// with another TMPDIR still sees the claim of one under way.
TEST(OtherUsers, TwoRunsWithDifferentTemporaryFoldersSeeEachOthersClaims) {
  Machine machine;
  std::filesystem::create_directory(machine.root.file("first"));
  std::filesystem::create_directory(machine.root.file("second"));
  const char* before = std::getenv("TMPDIR");
  const std::string tmpdir_before = before != nullptr ? before : "";
  ::setenv("TMPDIR", machine.root.file("first").c_str(), 1);
  OutputClaims held;
  const bool claimed = held.claim(path_join(machine.work, "out.bdf"));
  if (before != nullptr) ::setenv("TMPDIR", tmpdir_before.c_str(), 1);
  else ::unsetenv("TMPDIR");
  ASSERT_TRUE(claimed);
  const auto work_before = testing::folder_state(machine.work);
  testing::RunSetting setting;
  setting.environment = {"TMPDIR=" + machine.root.file("second")};
  const testing::ProgramResult run = testing::run_dotkiln_program_with({"-image", "card.pce"}, machine.work, setting);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "out.bdf (\"outputBdf\", the BDF font) is in use by another dotkiln run; wait for it to end, or "
                     "give this run outputs of its own\n");
  EXPECT_TRUE(testing::folder_state(machine.work) == work_before);
}
#endif

}  // namespace
}  // namespace dotkiln
