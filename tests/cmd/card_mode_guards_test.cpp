// Card mode where the machine is not kind: its standard output closed, a
// file-size limit, a partial file an earlier run left. Each ends as the run
// says, with nothing half-made left and nothing outside its folder touched.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

#ifndef _WIN32
// What a path is: its mode, owner and bytes (or what else it is).
std::string state_of(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return "(nothing)";
  const std::string content = S_ISREG(status.st_mode) ? read_file(path) : S_ISLNK(status.st_mode) ? "(link)" : "(other)";
  return std::to_string(status.st_mode) + " " + std::to_string(status.st_uid) + " " + content;
}

// Every entry under `folder`, by its path.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    entries[entry.path().string()] = state_of(entry.path().string());
  return entries;
}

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
      {"a file-size limit below a font's size", {.file_size_limit = 64 * 1024}, "write " + path_join("mycard-fonts", ""),
       ": File too large\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CardFolder card;
    const std::string victim_before = state_of(card.victim);
    const testing::ProgramResult run = testing::run_dotkiln_program_with({"mycard.pce"}, card.work, c.setting);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with(c.err_start) && run.err.ends_with(c.err_end)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(holds_partial(card.fonts));
    EXPECT_EQ(state_of(card.victim), victim_before);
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
    const std::string victim_before = state_of(card.victim);
    const auto before = snapshot(card.work);
    const testing::ProgramResult run = testing::run_dotkiln_program({"mycard.pce"}, card.work);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    if (c.status == 0) {
      EXPECT_FALSE(std::filesystem::exists(left));
      EXPECT_EQ(testing::list_dir(card.fonts).size(), 16u);
    } else {
      EXPECT_EQ(snapshot(card.work), before);
    }
    EXPECT_EQ(state_of(card.victim), victim_before);
  }
}
#endif

}  // namespace
}  // namespace dotkiln
