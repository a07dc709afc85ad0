// Card mode where the machine is not kind: its standard output closed, a
// file-size limit, a partial file an earlier run left. Each ends as the run
// says, with nothing half-made left and nothing outside its folder touched.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <functional>
#include <map>

#include "mapping/font_type.hpp"
#include "pipeline/card_fonts.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

// How many files card mode makes of the sample card (its version is 3.0).
std::size_t card_mode_file_count() {
  std::size_t count = 0;
  for (const FontTypeRow& row : font_types) count += card_font_names(row.size, "3.0").size();
  return count;
}

using testing::read_file;
using testing::TempDir;
using testing::write_file;

#ifndef _WIN32
bool holds_partial(const std::string& folder) {
  if (!std::filesystem::exists(folder)) return false;
  for (const std::string& name : testing::list_dir(folder)) {
    if (name.find(".partial") != std::string::npos) return true;
  }
  return false;
}

// The test's own folder: the card's folder in it, and beside that a file of
// the user's that no run may touch.
struct CardFolder {
  TempDir root;
  std::string work = root.file("work");
  std::string victim = root.file("victim.txt");
  std::string fonts = path_join(work, "mycard-fonts");
  CardFolder() {
    std::filesystem::create_directory(work);
    write_file(path_join(work, "mycard.pce"), read_file(path_join(DOTKILN_SAMPLE_DIR, "system_card.pce")));
    write_file(victim, "the user's own");
    ::chmod(victim.c_str(), 0600);
  }
};

TEST(CardModeEnds, AClosedOutputOrAFileSizeLimitIsAStopOfTheRunsOwn_NeedsPosixSignals) {
  const struct {
    const char* what;
    testing::RunSetting setting;
    std::string err_start;
    std::string err_end;
  } cases[] = {
      // As `dotkiln card.pce | head -1`, with the reader gone at once.
      {"standard output closed", {.output_closed = true}, "write the standard output: Broken pipe\n", ""},
      // The stop's own message then has nowhere to go: the status still says it.
      {"standard output and error one closed pipe", {.output_closed = true, .errors_with_output = true}, "", ""},
      {"a file-size limit below a font's size", {.file_size_limit = 64 * 1024}, "write " + path_join("mycard-fonts", ""),
       ": File too large\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CardFolder card;
    const std::string victim_before = testing::path_state(card.victim);
    const testing::ProgramResult run = testing::run_dotkiln_program_with({"mycard.pce"}, card.work, c.setting);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with(c.err_start) && run.err.ends_with(c.err_end)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.err_start.empty() ? 0 : 1) << run.err;
    EXPECT_FALSE(holds_partial(card.fonts));
    EXPECT_EQ(testing::path_state(card.victim), victim_before);
  }
}

TEST(CardModeEnds, APartialFileAnEarlierRunLeftIsRemovedAndNothingElseIs_NeedsPosixSignals) {
  const std::string font = "pcengine_12_V3.0.ttf";
  const struct {
    const char* what;
    std::string left;  // in mycard-fonts
    bool as_link;
    int status;
    std::string err;
  } cases[] = {
      {"a partial file of one of its fonts", font + ".dotkiln-ab12cd.partial", false, 0, ""},
      {"a name like one, with a short tag", font + ".dotkiln-ab1.partial", false, 1,
       path_join("mycard-fonts", font + ".dotkiln-ab1.partial") +
           " is in the way: card mode writes only its fonts into mycard-fonts, and replaces them when run again, in a "
           "folder that holds nothing else; move " + font + ".dotkiln-ab1.partial away and run again\n"},
      {"a partial file of another name", "notes.txt.dotkiln-ab12cd.partial", false, 1,
       path_join("mycard-fonts", "notes.txt.dotkiln-ab12cd.partial") +
           " is in the way: card mode writes only its fonts into mycard-fonts, and replaces them when run again, in a "
           "folder that holds nothing else; move notes.txt.dotkiln-ab12cd.partial away and run again\n"},
      {"a link at a partial file's name", font + ".dotkiln-ab12cd.partial", true, 1,
       path_join("mycard-fonts", font + ".dotkiln-ab12cd.partial") +
           " is not a regular file: card mode replaces only the fonts it wrote there; move it away and run again\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CardFolder card;
    std::filesystem::create_directory(card.fonts);
    ::chmod(card.fonts.c_str(), 0755);
    const std::string left = path_join(card.fonts, c.left);
    if (c.as_link) std::filesystem::create_symlink(card.victim, left);
    else write_file(left, "half a font");
    const std::string victim_before = testing::path_state(card.victim);
    const auto before = testing::folder_state(card.work);
    const testing::ProgramResult run = testing::run_dotkiln_program({"mycard.pce"}, card.work);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    if (c.status == 0) {
      EXPECT_FALSE(std::filesystem::exists(left));
      EXPECT_EQ(testing::list_dir(card.fonts).size(), card_mode_file_count());
    } else {
      EXPECT_EQ(testing::folder_state(card.work), before);
    }
    EXPECT_EQ(testing::path_state(card.victim), victim_before);
  }
}

// A build in a folder of the user's in a stand-in for /tmp: the program in
// tmp/build, the build's kit in tmp/build/kit, and where installing puts the
// kit, tmp/share/dotkiln, a place anyone may make.
struct BuildInTmp {
  TempDir root;
  std::string tmp = root.file("tmp");
  std::string build = path_join(tmp, "build");
  std::string program = path_join(build, "dotkiln");
  std::string staged = root.file("staged");  // a copy of the kit anyone may read
  std::string installed = path_join(tmp, "share/dotkiln");
  std::string work = root.file("work");
  BuildInTmp() {
    ::chmod(root.path().c_str(), 0755);
    std::filesystem::create_directories(build);
    std::filesystem::create_directories(work);
    ::chmod(tmp.c_str(), 01777);
    testing::copy_dotkiln_to(program);
    std::filesystem::copy(DOTKILN_KIT_DIR, path_join(build, "kit"), std::filesystem::copy_options::recursive);
    std::filesystem::copy(DOTKILN_KIT_DIR, staged, std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
      ::chmod(entry.path().c_str(), entry.is_directory() ? (entry.path() == tmp ? 01777 : 0755) : 0755);
    write_file(path_join(work, "mycard.pce"), read_file(path_join(DOTKILN_SAMPLE_DIR, "system_card.pce")));
  }
};

TEST(CardModeKit, AKitOthersCouldHaveChangedIsPassedOverAndNamed_NeedsOtherUser) {
  if (const std::string reason = testing::no_other_user(); !reason.empty()) GTEST_SKIP() << reason;
  const std::string shown_installed = "/share/dotkiln";  // after tmp
  const struct {
    const char* what;
    std::function<void(BuildInTmp&)> prepare;
    int status;
    std::function<std::string(const BuildInTmp&)> err;
  } cases[] = {
      {"a kit another user made where installing puts it",
       [](BuildInTmp& b) {
         ASSERT_TRUE(testing::as_other_user("mkdir -p " + b.installed + " && cp -R " + b.staged + "/* " + b.installed));
       },
       0,
       [&](const BuildInTmp& b) {
         return "warning: the kit in " + b.tmp + shown_installed + " is passed over: " + b.tmp +
                "/share belongs to user 65534 (nobody), mode 0755, so another user could have changed it; the kit in " +
                b.build + "/kit is used\n";
       }},
      {"the user's own kit there, its folder open to others",
       [](BuildInTmp& b) {
         std::filesystem::create_directories(b.installed);
         std::filesystem::copy(b.staged, b.installed, std::filesystem::copy_options::recursive);
         ::chmod(b.installed.c_str(), 0777);
       },
       0,
       [&](const BuildInTmp& b) {
         return "warning: the kit in " + b.tmp + shown_installed + " is passed over: " + b.installed +
                " may be written by others, mode 0777, so another user could have changed it; the kit in " + b.build +
                "/kit is used\n";
       }},
      {"the user's own kit there, a header others may write",
       [](BuildInTmp& b) {
         std::filesystem::create_directories(b.installed);
         std::filesystem::copy(b.staged, b.installed, std::filesystem::copy_options::recursive);
         ::chmod(path_join(b.installed, "header16.bdf").c_str(), 0666);
       },
       0,
       [&](const BuildInTmp& b) {
         return "warning: the kit in " + b.tmp + shown_installed + " is passed over: " + b.installed +
                "/header16.bdf may be written by others, mode 0666, so another user could have changed it; the kit "
                "in " + b.build + "/kit is used\n";
       }},
      {"the user's own kit there, closed to others",
       [](BuildInTmp& b) {
         std::filesystem::create_directories(b.installed);
         std::filesystem::copy(b.staged, b.installed, std::filesystem::copy_options::recursive);
       },
       0,
       [](const BuildInTmp&) { return std::string(); }},
      {"another user's kit and no other",
       [](BuildInTmp& b) {
         std::filesystem::remove_all(path_join(b.build, "kit"));
         ASSERT_TRUE(testing::as_other_user("mkdir -p " + b.installed + " && cp -R " + b.staged + "/* " + b.installed));
       },
       2,
       [&](const BuildInTmp& b) {
         return "card mode needs the input kit that comes with dotkiln (dotkiln12.json and the files it names), but "
                "it is not in " + b.tmp + shown_installed + " and " + b.build + "/kit (the kit in " + b.tmp +
                shown_installed + " is passed over: " + b.tmp + "/share belongs to user 65534 (nobody), mode 0755, "
                "so another user could have changed it): install dotkiln again, or run with -config and -image\n";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuildInTmp build;
    c.prepare(build);
    const testing::ProgramResult run = testing::run_program_at(build.program, {"mycard.pce"}, build.work);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err(build));
    EXPECT_EQ(std::filesystem::exists(path_join(build.work, "mycard-fonts")), c.status == 0);
  }
}

// The card in a stand-in for /tmp: card mode writes only into a folder it
// made, or one of the user's that no one else may write, found before it
// writes anything, and never into a folder another user could swap.
TEST(CardModeFolder, AFontsFolderAnotherUserMadeOrCouldChangeIsAStop_NeedsOtherUser) {
  if (const std::string reason = testing::no_other_user(); !reason.empty()) GTEST_SKIP() << reason;
  const std::string font = "pcengine_12_V3.0.ttf";
  const std::string own_folder =
      ": card mode writes its fonts only into a folder of its own, or one of yours that no one else may write; move it "
      "away and run again\n";
  const struct {
    const char* what;
    std::string card_folder;  // under tmp
    std::function<void(const std::string&)> prepare;  // given the card's folder
    int status;
    std::function<std::string(const std::string&)> err;
  } cases[] = {
      {"a folder another user made, their files at the fonts' names", "",
       [&](const std::string& at) {
         ASSERT_TRUE(testing::as_other_user("mkdir -m 0755 " + at + "/mycard-fonts && echo theirs > " + at + "/mycard-fonts/" +
                                   font));
       },
       1, [&](const std::string& at) { return at + "/mycard-fonts belongs to user 65534 (nobody), mode 0755" + own_folder; }},
      {"a folder of the user's that others may write", "",
       [&](const std::string& at) {
         std::filesystem::create_directory(at + "/mycard-fonts");
         ::chmod((at + "/mycard-fonts").c_str(), 0777);
       },
       1, [&](const std::string& at) { return at + "/mycard-fonts may be written by others, mode 0777" + own_folder; }},
      {"a card in a folder of another user's", "theirs",
       [&](const std::string& at) {
         ASSERT_TRUE(testing::as_other_user("chmod 0777 " + at));
       },
       1,
       [&](const std::string& at) {
         return "card mode makes " + at + "/mycard-fonts beside the card, but " + at +
                " belongs to user 65534 (nobody), mode 0777, so another user could swap it for a link of theirs "
                "during the run; copy the card into a folder of your own and run again\n";
       }},
      {"a card in the sticky temporary folder itself", "", nullptr, 0, [](const std::string&) { return std::string(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CardFolder card;
    const std::string tmp = card.root.file("tmp");
    std::filesystem::create_directory(tmp);
    ::chmod(card.root.path().c_str(), 0755);
    ::chmod(tmp.c_str(), 01777);
    std::string at = tmp;
    if (!c.card_folder.empty()) {
      at = path_join(tmp, c.card_folder);
      ASSERT_TRUE(testing::as_other_user("mkdir -m 0755 " + at));
    }
    std::filesystem::copy_file(path_join(card.work, "mycard.pce"), path_join(at, "mycard.pce"));
    if (c.prepare) c.prepare(at);
    const std::string victim_before = testing::path_state(card.victim);
    const auto before = testing::folder_state(tmp);
    const testing::ProgramResult run = testing::run_dotkiln_program({path_join(at, "mycard.pce")}, card.work);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err(at));
    EXPECT_EQ(testing::path_state(card.victim), victim_before);
    if (c.status != 0) {
      EXPECT_TRUE(testing::folder_state(tmp) == before);
    } else {
      struct stat status {};
      ASSERT_EQ(::lstat((at + "/mycard-fonts").c_str(), &status), 0);
      EXPECT_EQ(status.st_uid, ::geteuid());
      EXPECT_EQ(testing::list_dir(at + "/mycard-fonts").size(), card_mode_file_count());
    }
  }
}
#endif

}  // namespace
}  // namespace dotkiln
