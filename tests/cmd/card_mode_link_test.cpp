// Card mode and symbolic links in its fonts folder: a link at a font's name
// points at a file card mode did not make, so the run stops before it writes
// anything, and what the link points at stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Every entry under `root`, a link by where it points, a file by its size
// and a hash of its bytes (a font in a failure message would fill pages).
std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = entry.path().lexically_relative(root).string();
    if (entry.is_symlink()) {
      entries[path] = "link to " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      const std::string bytes = read_file(entry.path().string());
      entries[path] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    } else {
      entries[path] = "(folder)";
    }
  }
  return entries;
}

TEST(CardModeLinks, ALinkAtAFontsNameStopsTheRunBeforeAnythingIsWritten_NeedsPosixLinks) {
  if (testing::on_windows) GTEST_SKIP() << "symbolic links need rights Windows users seldom have";
  const std::string card = read_file(path_join(DOTKILN_SAMPLE_DIR, "system_card.pce"));
  const struct {
    const char* what;
    const char* name;    // in mycard-fonts
    const char* target;  // relative to mycard-fonts
  } cases[] = {
      {"the first font, to a file of the user's", "pcengine_12_V3.0.bdf", "../mine.bdf"},
      {"the last font, to a file of the user's", "pcengine_16k12_V3.0.woff2", "../mine.bdf"},
      {"a TrueType font, to a folder's file of the user's", "pcengine_16_V3.0.ttf", "../keep/mine.ttf"},
      {"a font, to nothing", "pcengine_12a8_V3.0.otb", "../nothing.otb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir.file("mycard.pce"), card);
    write_file(dir.file("mine.bdf"), "the user's own font");
    std::filesystem::create_directories(dir.file("keep"));
    write_file(dir.file("keep/mine.ttf"), "the user's own TrueType font");
    std::filesystem::create_directories(dir.file("mycard-fonts"));
    write_file(dir.file("mycard-fonts/pcengine_12_V3.0.ttf"), "an earlier run's font");
    std::filesystem::create_symlink(c.target, dir.file(std::string("mycard-fonts/") + c.name));
    const auto before = snapshot(dir.path());
    const testing::ProgramResult run = testing::run_dotkiln_program({"mycard.pce"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("mycard-fonts/") + c.name +
                           " is not a regular file: card mode replaces only the fonts it wrote there; move it away "
                           "and run again\n");
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

// A link in place of the fonts folder points somewhere card mode did not
// choose: a stop too, with nothing written there.
TEST(CardModeLinks, ALinkAtTheFoldersNameStopsTheRun_NeedsPosixLinks) {
  if (testing::on_windows) GTEST_SKIP() << "symbolic links need rights Windows users seldom have";
  TempDir dir;
  write_file(dir.file("mycard.pce"), read_file(path_join(DOTKILN_SAMPLE_DIR, "system_card.pce")));
  std::filesystem::create_directories(dir.file("elsewhere"));
  std::filesystem::create_directory_symlink("elsewhere", dir.file("mycard-fonts"));
  const auto before = snapshot(dir.path());
  const testing::ProgramResult run = testing::run_dotkiln_program({"mycard.pce"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "mycard-fonts is a link: card mode writes its fonts into a folder of its own there; remove the link, or "
            "move the card into another folder\n");
  EXPECT_EQ(snapshot(dir.path()), before);
}

}  // namespace
}  // namespace dotkiln
