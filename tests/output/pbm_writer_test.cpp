/*
 * Tests for writing one glyph as a plain-text PBM picture, in which each cell of the pattern
 * becomes a block of 4 by 4 pixels. They check the file's text, its name, the replacing of an
 * older file, and the stops raised when the file cannot be created or written.
 */
#include "output/pbm_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/path_join.hpp"
#include "platform/stop.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::list_dir;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(OutPbm, WritesTheWorkedExample) {
  TempDir dir;
  // Two rows of three cells give a picture 12 wide and 8 high: 1 0 1 becomes 1111 0000 1111,
  // repeated on four lines.
  write_tile(0x41, GlyphPattern{{1, 0, 1}, {0, 1, 0}}, dir.path());
  EXPECT_EQ(read_file(dir.file("u0041.pbm")),
            "P1\n12 8\n"
            "111100001111\n111100001111\n111100001111\n111100001111\n"
            "000011110000\n000011110000\n000011110000\n000011110000\n");
}

TEST(OutPbm, TileNamesUseAtLeastFourLowerCaseDigits) {
  EXPECT_EQ(pbm_tile_name(0x41), "u0041.pbm");
  EXPECT_EQ(pbm_tile_name(0x3000), "u3000.pbm");
  EXPECT_EQ(pbm_tile_name(0x4E9C), "u4e9c.pbm");
  EXPECT_EQ(pbm_tile_name(0), "u0000.pbm");
  EXPECT_EQ(pbm_tile_name(0x20B9F), "u20b9f.pbm");
}

TEST(OutPbm, SizesAndLineWidthsFollowThePattern) {
  struct Case {
    int rows, cells;
    const char* size_line;
  };
  // The size line names the width first, while the case lists rows first: 12 rows of 6 cells give
  // "24 48".
  const Case cases[] = {{12, 6, "24 48"}, {12, 8, "32 48"}, {16, 8, "32 64"}, {12, 12, "48 48"}, {16, 16, "64 64"}};
  for (const Case& entry : cases) {
    TempDir dir;
    write_tile(0x3000, make_pattern(entry.rows, entry.cells), dir.path());
    std::string expected = std::string("P1\n") + entry.size_line + "\n";
    for (int line = 0; line < entry.rows * 4; ++line) {
      expected += std::string(static_cast<std::size_t>(entry.cells) * 4, '0') + "\n";
    }
    EXPECT_EQ(read_file(dir.file("u3000.pbm")), expected) << entry.size_line;
  }
}

TEST(OutPbm, ReplacesALongerTileAndJoinsTheDirectoryCleanly) {
  TempDir dir;
  // The old tile is far longer than the new one, so anything left of it would show after the last
  // row.
  write_file(dir.file("u0041.pbm"), std::string(10000, 'x'));
  write_file(dir.file("u9999.pbm"), "left alone");
  write_tile(0x41, GlyphPattern{{1}}, dir.path() + "//./");
  EXPECT_EQ(read_file(dir.file("u0041.pbm")), "P1\n4 4\n1111\n1111\n1111\n1111\n");
  EXPECT_EQ(read_file(dir.file("u9999.pbm")), "left alone");
  // The listing also proves that no helper file stays behind in the directory.
  EXPECT_EQ(list_dir(dir.path()), (std::vector<std::string>{"u0041.pbm", "u9999.pbm"}));
}

TEST(OutPbm, TileThatCannotBeCreatedIsAnErrorStopWithTheReason) {
  TempDir dir;
  write_file(dir.file("not_a_dir"), "");
  // One path is an ordinary file used as a directory and the other does not exist, so the system
  // gives a different reason for each.
  for (const std::string& where : {dir.file("not_a_dir"), dir.file("missing")}) {
    const Stop stop = testing::stop_of([&] { write_tile(0x41, make_pattern(12, 6), where); });
    EXPECT_EQ(stop.kind, StopKind::error) << where;
    EXPECT_NE(stop.text.find(path_join(where, "u0041.pbm")), std::string::npos) << stop.text;
    // Windows says a missing folder in its own words (error 3, the path not found).
    const std::string reason =
        where == dir.file("missing") ? testing::system_reason("No such file or directory", 3) : "Not a directory";
    EXPECT_NE(stop.text.find(reason), std::string::npos) << stop.text;
  }
}

TEST(OutPbm, TileThatCannotBeWrittenIsAnErrorStopNamingIt_NeedsMknod) {
  TempDir dir;
  // The device takes the tile's own name, so that write_tile opens it as its target and the error
  // comes from writing, not from creating the file.
  if (!testing::make_full_device(dir.file("u0041.pbm"))) GTEST_SKIP() << "making a full device node needs root on Linux";
  const Stop stop = testing::stop_of([&] { write_tile(0x41, make_pattern(16, 16), dir.path()); });
  EXPECT_EQ(stop.kind, StopKind::error);
  EXPECT_NE(stop.text.find(dir.file("u0041.pbm")), std::string::npos) << stop.text;
  EXPECT_NE(stop.text.find("No space left on device"), std::string::npos) << stop.text;
}

}  // namespace
}  // namespace dotkiln
