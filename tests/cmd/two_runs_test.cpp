// Two conversions in one process share nothing: each builds its own run
// record, so a table, font type or setting of the first never reaches the
// second.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cmd/run.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The code points of the glyph records of a BDF font, in order.
std::vector<std::string> startchars(const std::string& bdf) {
  std::vector<std::string> codes;
  for (const std::string& line : testing::lines_of(bdf)) {
    if (line.starts_with("STARTCHAR ")) codes.push_back(line.substr(10));
  }
  return codes;
}

// A 12-dot run's inputs in `dir`, the table given, the outputs named after `name`.
Options conversion_in(const TempDir& dir, const std::string& name, const std::string& table) {
  write_file(dir.file(name + ".txt"), table);
  // Through the JSON library, which escapes the backslashes of Windows paths.
  const nlohmann::json config = {{"outputBdf", dir.file(name + ".bdf")},
                                 {"fontForgeScript", dir.file(name + ".pe")},
                                 {"fontForgeProject", dir.file(name + ".sfd")},
                                 {"workTtf", dir.file(name + ".ttf")},
                                 {"pbmDir", dir.file(name + "_tiles")},
                                 {"data",
                                  {{"cp932Table", dir.file(name + ".txt")},
                                   {"bdfHeader12", dir.file("header.bdf")},
                                   {"bdfFont6x12", dir.file("ank.bdf")},
                                   {"fontForgeTemplate", dir.file("template.sfd")}}}};
  write_file(dir.file(name + ".json"), config.dump());
  Options options;
  options.config = dir.file(name + ".json");
  options.image = dir.file("card.pce");
  return options;
}

TEST(TwoConversions, TheSecondKeepsNothingOfTheFirstTable) {
  TempDir dir;
  write_file(dir.file("header.bdf"), "STARTFONT 2.1\n");
  write_file(dir.file("ank.bdf"), "");
  write_file(dir.file("card.pce"), std::string(0x30000 + 3418 * 18, '\0'));
  // The first table names the first two kanji codes (Shift_JIS 0x8140 and
  // 0x8141), the second only the extra glyph's (Shift_JIS 0x99C2).
  const Options first = conversion_in(dir, "first", "0x8140\t0x3000\n0x8141\t0x3001\n");
  const Options second = conversion_in(dir, "second", "0x99C2\t0x5F0C\n");

  ::testing::internal::CaptureStdout();
  conversion_run(first);
  conversion_run(second);
  ::testing::internal::GetCapturedStdout();

  const std::vector<std::string> first_codes = startchars(read_file(dir.file("first.bdf")));
  const std::vector<std::string> second_codes = startchars(read_file(dir.file("second.bdf")));
  ASSERT_EQ(first_codes.size(), 3419u);
  ASSERT_EQ(second_codes.size(), 3419u);
  EXPECT_EQ(first_codes[0], "3000");
  EXPECT_EQ(first_codes[1], "3001");
  // Every image glyph the second table lacks lands under code point 0.
  std::vector<std::string> expected(3418, "0000");
  expected.push_back("5f0c");
  EXPECT_EQ(second_codes, expected);
  EXPECT_EQ(testing::list_dir(dir.file("second_tiles")), (std::vector<std::string>{"u0000.pbm", "u5f0c.pbm"}));
}

}  // namespace
}  // namespace dotkiln
