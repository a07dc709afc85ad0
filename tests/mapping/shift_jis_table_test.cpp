/*
 * Tests for loading a Shift JIS to Unicode text table into a map keyed by JIS code. They follow a
 * line through its stages: the line test that splits off two hex fields, the reading of each field
 * as a number, the change of the Shift JIS code into a key, and the finished map. The last tests
 * cover files that are too large or cannot be read.
 */
#include <gtest/gtest.h>

#include "platform/input_numbers.hpp"

#include "mapping/code_maps.hpp"
#include "platform/stop.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::TempDir;
using testing::write_file;

TEST(ShiftJisKey, WorkedExamplesAndRowEdges) {
  struct Case {
    std::uint32_t shift_jis, key;
  };
  // Each lead byte covers two JIS rows: trail bytes up to 0x9E go to the first and those from 0x9F
  // to the second, so 0x819E gives 0x217E and 0x819F gives 0x2221. Trail 0x7F is passed over,
  // which makes 0x817E and 0x8180 neighbours at 0x215F and 0x2160. Single-byte codes such as 0xA1
  // give key 0.
  const Case cases[] = {
      {0x8140, 0x2121}, {0x8180, 0x2160}, {0x819F, 0x2221}, {0x889F, 0x3021}, {0x99C2, 0x5244},
      {0xE040, 0x5F21}, {0xEAA4, 0x7426}, {0xA1, 0},        {0x00, 0},        {0x817E, 0x215F},
      {0x819E, 0x217E}, {0x81FC, 0x227E}, {0x9FFC, 0x5E7E}, {0xEFFC, 0x7E7E}, {0x88FC, 0x307E},
      // Only the low 16 bits count.
      {0x18140, 0x2121},
      // Out-of-range lead bytes wrap around in 32 bits and are kept as they come.
      {0x0140, (2u * 1 - 225) * 256 + 0x21},
  };
  for (const Case& k : cases) EXPECT_EQ(shift_jis_to_jis_key(k.shift_jis), k.key) << std::hex << k.shift_jis;
}

TEST(ShiftJisTable, LineTestAndFields) {
  struct Case {
    const char* line;
    bool counts;
    std::int32_t first, second;
  };
  // A line counts when it starts with a lower-case 0x field and a second one follows after blanks;
  // a vertical tab is not a blank here. A field with a wrong character still counts but reads as
  // 0, and a number too large for 32 signed bits stops at 0x7FFFFFFF.
  const Case cases[] = {
      {"0x8140\t0x3000\t# IDEOGRAPHIC SPACE", true, 0x8140, 0x3000},
      {"0x8140 0x3000", true, 0x8140, 0x3000},
      {"0x8140 \f\r\t 0x3000 trailing", true, 0x8140, 0x3000},
      {"0x8140\v0x3000", false, 0, 0},
      {" 0x8140 0x3000", false, 0, 0},
      {"\t0x8140 0x3000", false, 0, 0},
      {"0X8140 0x3000", false, 0, 0},
      {"0x8140 0X3000", false, 0, 0},
      {"0x8140", false, 0, 0},
      {"0x8140 ", false, 0, 0},
      {"0x8140 0x", false, 0, 0},
      {"0x 0x3000", false, 0, 0},
      {"0x81400x3000", false, 0, 0},
      {"#0x8140 0x3000", false, 0, 0},
      {"", false, 0, 0},
      {"0x81G0 0x3000", true, 0, 0x3000},
      {"0x81_0 0x3000", true, 0, 0x3000},
      {"0x0x81 0x3000", true, 0, 0x3000},
      {"0x8140 0x30z0", true, 0x8140, 0},
      {"0xabcDEF 0x0000000000000041", true, 0xABCDEF, 0x41},
      {"0x7FFFFFFF 0x80000000", true, 0x7FFFFFFF, 0x7FFFFFFF},
      {"0x8140 0xFFFFFFFFFFFFFFFFFFFF", true, 0x8140, 0x7FFFFFFF},
      {"0x8140 0x3000-0x3001", true, 0x8140, 0x3000},
  };
  for (const Case& k : cases) {
    std::string_view first, second;
    const bool counts = match_table_line(k.line, first, second);
    EXPECT_EQ(counts, k.counts) << k.line;
    // The fields are compared only when the line was accepted and should have been, as they mean
    // nothing otherwise.
    if (counts && k.counts) {
      EXPECT_EQ(read_hex_int32(first), k.first) << k.line;
      EXPECT_EQ(read_hex_int32(second), k.second) << k.line;
    }
  }
}

class ReadTable : public ::testing::Test {
 protected:
  CodeMap read(const std::string& content) {
    write_file(dir.file("table.txt"), content);
    return read_shift_jis_table(dir.file("table.txt"), 1u << 20);
  }
  TempDir dir;
};

TEST_F(ReadTable, FillsTheMapFromCountingLines) {
  const CodeMap jis_to_unicode = read(
      "#\tCP932 table\n"
      "0x20\t0x0020\n"
      "0x8140\t0x3000\t#IDEOGRAPHIC SPACE\r\n"
      "\n"
      "0x889F\t0x4E9C\n"
      " 0x99C2\t0x5F0C\n"
      "0x81G0\t0x1234\n"
      "0xA1\t0xFF61\n"
      "0x889F 0x4E9D\n"
      "0x99C2\t0x7E3A");  // last line without a line feed
  // For a repeated code the last line wins, so 0x889F ends at 0x4E9D. Key 0 is shared by
  // single-byte codes and unreadable ones: the 0x1234 of the 0x81G0 line gives way to the 0xFF61
  // of 0xA1. The first 0x99C2 line is ignored for its leading space.
  EXPECT_EQ(jis_to_unicode, (CodeMap{{0x2121, 0x3000}, {0x3021, 0x4E9D}, {0x5244, 0x7E3A}, {0, 0xFF61}}));
  EXPECT_EQ(unicode_of_jis(jis_to_unicode, 0x2121), 0x3000u);
  // A code without an entry gives 0 and not an error.
  EXPECT_EQ(unicode_of_jis(jis_to_unicode, 0x2122), 0u);
}

TEST_F(ReadTable, ReadsVeryLongLines) {
  // About 300000 bytes stay below the 1 MiB limit used by read(), so only the length of the lines
  // is on trial.
  const CodeMap jis_to_unicode = read("0x8140\t0x3000\n" + std::string(200000, '#') + "\n0x889F\t0x4E9C\t#" +
                                   std::string(100000, 'c') + "\n0x8140\t0x3001\n");
  EXPECT_EQ(jis_to_unicode, (CodeMap{{0x2121, 0x3001}, {0x3021, 0x4E9C}}));
}

TEST_F(ReadTable, EmptyTableGivesAnEmptyMap) {
  const CodeMap jis_to_unicode = read("");
  EXPECT_TRUE(jis_to_unicode.empty());
  EXPECT_EQ(unicode_of_jis(jis_to_unicode, 0x3021), 0u);
}

TEST_F(ReadTable, TableOverItsLimitIsAFatalStopNamingTheLimit) {
  write_file(dir.file("table.txt"), std::string(3000, '#'));
  const Stop stop = testing::stop_of([&] { read_shift_jis_table(dir.file("table.txt"), 2048); });
  EXPECT_EQ(stop.kind, StopKind::fatal);
  EXPECT_EQ(stop.text, "read " + dir.file("table.txt") + ": the file holds more than 2048 bytes (2 KiB), more than such a "
                       "file can be");
}

TEST_F(ReadTable, UnreadableTableIsAFatalStopNamingIt) {
  // The second path is a directory: it exists but cannot be read as a file.
  for (const std::string& path : {dir.file("missing.txt"), dir.path()}) {
    try {
      read_shift_jis_table(path, 1u << 20);
      FAIL() << "no stop for " << path;
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.kind, StopKind::fatal);
      EXPECT_NE(stop.text.find(path), std::string::npos) << stop.text;
    }
  }
}

}  // namespace
}  // namespace dotkiln
