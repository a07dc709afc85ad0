// Card mode through the program: `dotkiln CARD` writes the core's files for
// every font type into "<card stem>-fonts" beside the card with the build's
// kit, replaces them when run again, and stops before writing anything when
// something that is not its own is in the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "cmd/installed_kit.hpp"
#include "pipeline/card_fonts.hpp"
#include "pipeline/run_font_source.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Every font type of the table.
const std::vector<FontType> all_types = [] {
  std::vector<FontType> types;
  for (const FontTypeRow& row : font_types) types.push_back(row.size);
  return types;
}();

// The build's kit, which the program in the build tree reads: the files its
// configurations name (under the folder installing puts them in), in its folder.
CardKit build_kit() {
  const nlohmann::json data =
      nlohmann::json::parse(read_file(path_join(DOTKILN_KIT_DIR, kit_configuration_name(font_types[0]))))["data"];
  auto file = [&](const char* key) {
    const std::string name = std::filesystem::path(data[key].get<std::string>()).filename().string();
    const std::string path = path_join(DOTKILN_KIT_DIR, name);
    return KitFile{path, read_file(path)};
  };
  return {file("cp932Table"),  file("bdfHeader12"), file("bdfHeader16"),
          file("bdfFont6x12"), file("bdfFont8x16"), file("bdfFont8x12"), "1.0"};
}

// Runs the core inside the test process. The tests therefore show that the program writes the same
// bytes as the core, not that those bytes make a good font.
std::vector<FontFile> core_files(const std::string& card) {
  std::vector<FontFile> files;
  // The font date comes from the test's own environment; the byte comparison holds only while the
  // program arrives at the same date.
  for (CardFontSet& set : card_fonts("card", card, build_kit(), all_types, font_date(std::getenv("SOURCE_DATE_EPOCH"))))
    files.insert(files.end(), set.files.begin(), set.files.end());
  return files;
}

// What the working folder holds, every file's bytes by its path.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  // Sorted by path, so two snapshots compare equal whatever order the directory iterator visits
  // the entries in.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(testing::native_path(folder))) {
    const std::string path = testing::utf8_path(entry.path());
    // is_regular_file follows symbolic links, hence the second check. Folders and links are
    // recorded by a marker, so one that appears or vanishes still shows up in a comparison.
    files[path] = entry.is_regular_file() && !entry.is_symlink() ? read_file(path) : "(not a file)";
  }
  return files;
}

// Runs card mode on `card` in `dir` and checks the folder holds exactly `expected`.
void expect_fonts(const TempDir& dir, const std::string& card, const std::vector<FontFile>& expected,
                  const std::string& warning) {
  // The card is named relative to the working folder, which lets the messages be compared exactly,
  // without the temporary path.
  const testing::ProgramResult run = testing::run_dotkiln_program({card}, dir.path());
  // A failure here leaves only this helper; the calling test goes on.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, warning);
  // Fixed, so every card passed in must have the stem "mycard", whatever its extension.
  const std::string folder = "mycard-fonts";
  std::string out;
  std::vector<std::string> names;
  for (const FontFile& file : expected) {
    out += "generated " + path_join(folder, file.name) + "\n";
    names.push_back(file.name);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole fonts.
    EXPECT_TRUE(read_file(dir.file(path_join(folder, file.name))) == file.bytes) << file.name << " differs";
  }
  EXPECT_EQ(run.out, out + "the fonts are in " + folder + "\n");
  // Only the names are sorted, for the folder listing; the expected output above keeps the order
  // of generation. The exact match also catches leftover files.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(testing::list_dir(dir.file(folder)), names);
}

TEST(CardMode, TheDroppedCardGivesTheCoresFontsAndASecondRunReplacesThem) {
  TempDir dir;
  const std::string card = read_file(path_join(DOTKILN_SAMPLE_DIR, "system_card.pce"));
  write_file(dir.file("mycard.pce"), card);
  const std::vector<FontFile> expected = core_files(card);
  ASSERT_EQ(expected.size(), 21u);  // BDF, TTF, OTB, WOFF2 and PCF of each type; the fontconfig file
  expect_fonts(dir, "mycard.pce", expected, "");
  write_file(dir.file(path_join("mycard-fonts", expected[1].name)), "an earlier run's font");
  std::filesystem::remove(testing::native_path(dir.file(path_join("mycard-fonts", expected[2].name))));
  expect_fonts(dir, "mycard.pce", expected, "");
}

TEST(CardMode, AFileThatIsNoCardIsRefusedBeforeAnythingIsWritten) {
  const std::string sample = read_file(path_join(DOTKILN_SAMPLE_DIR, "system_card.pce"));
  std::string noise(256 * 1024, '\0');
  std::uint32_t seed = 24;
  for (char& byte : noise) byte = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
  std::string other_half = sample + sample;
  other_half[256 * 1024 + 5] ^= 1;
  const std::string what_a_card_is =
      ". A System Card image is the 256 KiB dump of the card (262144 bytes, or 262656 with a copier header): give "
      "that file\n";
  const struct {
    const char* name;
    std::string bytes;
    std::string why;
  } cases[] = {
      {"photo.jpg", "\xFF\xD8\xFF\xE0" + std::string(730620, 'j'), "it is a JPEG picture"},
      {"shot.png", "\x89PNG\r\n\x1A\n" + std::string(1000, 'p'), "it is a PNG picture"},
      {"dumps.zip", "PK\x03\x04" + std::string(1000, 'z'), "it is a ZIP archive: extract the card's dump from it first"},
      {"noise.pce", noise,
       "its first kanji (the ideographic space, blank on every System Card) is not blank: it may be a HuCard game or "
       "another ROM of the same size"},
      {"empty.pce", "", "it is empty"},
      {"long.pce", sample + '\0', "it holds 262145 bytes"},
      {"game.pce", std::string(384 * 1024 + 512, '\0'),
       "its 393728 bytes are the size of a HuCard game of 384 KiB, not of the System Card"},
      {"twice.pce", other_half,
       "it holds 524288 bytes, and its 256 KiB parts are not the same card dumped again"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir.file(c.name), c.bytes);
    const auto before = snapshot(dir.path());
    const testing::ProgramResult run = testing::run_dotkiln_program({c.name}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(c.name) + " is not a System Card image: " + c.why + what_a_card_is);
    EXPECT_TRUE(snapshot(dir.path()) == before);
  }
}

// A card dumped twice over, behind a copier header, is that card.
TEST(CardMode, ACardDumpedTwiceWithACopierHeaderGivesTheCardsFonts) {
  TempDir dir;
  const std::string card = read_file(path_join(DOTKILN_SAMPLE_DIR, "system_card.pce"));
  write_file(dir.file("mycard.pce"), std::string(512, 'h') + card + card);
  expect_fonts(dir, "mycard.pce", core_files(card), "");
}

TEST(CardMode, WhatCardModeDidNotMakeStopsTheRunBeforeAnythingIsWritten) {
  const std::string font = path_join("mycard-fonts", "pcengine_12_V3.0.ttf");
  const struct {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    std::string err;
  } cases[] = {
      {"a file of the user's beside the fonts",
       [&](const TempDir& dir) {
         std::filesystem::create_directories(testing::native_path(dir.file("mycard-fonts")));
         write_file(dir.file(font), "an earlier run's font");
         write_file(dir.file(path_join("mycard-fonts", "notes.txt")), "mine");
       },
       path_join("mycard-fonts", "notes.txt") +
           " is in the way: card mode writes only its fonts into mycard-fonts, and replaces them when run again, in "
           "a folder that holds nothing else; move notes.txt away and run again\n"},
      {"a folder at a font's name",
       [&](const TempDir& dir) { std::filesystem::create_directories(testing::native_path(dir.file(font))); },
       font + " is not a regular file: card mode replaces only the fonts it wrote there; move it away and run again\n"},
      {"a file at the folder's name", [](const TempDir& dir) { write_file(dir.file("mycard-fonts"), "mine"); },
       "mycard-fonts is not a folder: card mode writes its fonts into a folder of that name; move it away, or rename "
       "the card\n"},
  };
  const std::string card = read_file(path_join(DOTKILN_SAMPLE_DIR, "system_card.pce"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir.file("mycard.pce"), card);
    c.prepare(dir);
    // Taken after prepare, so the obstacle itself counts as part of the state that must survive.
    const auto before = snapshot(dir.path());
    const testing::ProgramResult run = testing::run_dotkiln_program({"mycard.pce"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(snapshot(dir.path()) == before);
  }
}

TEST(CardMode, ABareWordThatNamesNoFileStaysAUsageError) {
  // The first word names nothing on disk, the second an existing folder; both must end with status
  // 2, unlike the status 1 of an obstructed run.
  for (const std::string word : {"nothere.pce", "afolder"}) {
    SCOPED_TRACE(word);
    TempDir dir;
    std::filesystem::create_directories(testing::native_path(dir.file("afolder")));
    const testing::ProgramResult run = testing::run_dotkiln_program({word}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Only the beginning is compared, because the usage text goes on with the program's path.
    EXPECT_TRUE(run.err.starts_with("not an option: \"" + word + "\" (every value follows its option, as in -image "
                                    "FILE)\nUsage of "))
        << run.err;
    EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"afolder"});
  }
}

}  // namespace
}  // namespace dotkiln
