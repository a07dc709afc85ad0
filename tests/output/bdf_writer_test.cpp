#include "output/bdf_writer.hpp"

#include <gtest/gtest.h>

#include "cmd/run_params.hpp"
#include "cmd/stop.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

GlyphPattern pattern_from(const std::vector<std::string>& rows) {
  GlyphPattern c;
  for (const std::string& row : rows) {
    std::vector<std::uint8_t> cells;
    for (char ch : row) cells.push_back(ch == '1' ? 1 : 0);
    c.push_back(cells);
  }
  return c;
}

// Runs `body` with a writer on a fresh file and returns what reached the file.
template <typename Body>
std::string written(Body body) {
  TempDir dir;
  std::unique_ptr<BufferedWriter> writer = create_buffered_output(dir.file("out.bdf"));
  body(*writer);
  writer->close();
  return read_file(dir.file("out.bdf"));
}

std::string record_of(FontSize type, std::int32_t code, const GlyphPattern& c) {
  font_type = type;
  return written([&](BufferedWriter& w) { out_bdf(code, c, w); });
}

TEST(OutBdf, WritesTheWorkedExampleByteForByte) {
  GlyphPattern c = pattern_from({"000000", "001100", "010010", "100001", "100001", "111111", "100001", "100001",
                                 "100001", "000000", "000000", "000000"});
  EXPECT_EQ(record_of(font12, 0x41, c),
            "STARTCHAR 0041\nENCODING 65\nSWIDTH 512 0\nDWIDTH 6 0\nBBX 6 12 0 -2\nBITMAP\n"
            "00\n30\n48\n84\n84\nfc\n84\n84\n84\n00\n00\n00\nENDCHAR\n");
}

TEST(OutBdf, KanjiRecordOfTwelveRows) {
  GlyphPattern c = make_pattern(12, 12);
  c[0] = pattern_from({"011111000010"})[0];
  c[11] = pattern_from({"111111111111"})[0];
  std::string expected = "STARTCHAR 4e9c\nENCODING 20124\nSWIDTH 1024 0\nDWIDTH 12 0\nBBX 12 12 0 -2\nBITMAP\n7c20\n";
  for (int i = 1; i < 11; ++i) expected += "0000\n";
  expected += "fff0\nENDCHAR\n";
  EXPECT_EQ(record_of(font12, 0x4E9C, c), expected);
}

TEST(OutBdf, RowTextPacksEachWidthToWholeBytes) {
  struct Case {
    const char* row;
    const char* text;
  };
  const Case cases[] = {
      {"111111", "fc"},         {"000000", "00"},     {"10110100", "b4"},   {"00000000", "00"},
      {"011111000010", "7c20"}, {"000000000000", "0000"}, {"1000000000000001", "8001"},
      {"0000000000000000", "0000"}, {"1", "80"},  {"101010101", "aa80"},
  };
  for (const Case& k : cases) {
    std::string record = record_of(font16, 0, pattern_from({k.row}));
    std::size_t start = record.find("BITMAP\n") + 7;
    EXPECT_EQ(record.substr(start, record.find("ENDCHAR") - start), std::string(k.text) + "\n") << k.row;
  }
}

TEST(OutBdf, CodePointFieldsInHexAndDecimal) {
  struct Case {
    std::int32_t code;
    const char* lines;
  };
  const Case cases[] = {
      {0x41, "STARTCHAR 0041\nENCODING 65\n"},
      {0x3000, "STARTCHAR 3000\nENCODING 12288\n"},
      {0, "STARTCHAR 0000\nENCODING 0\n"},
      {0x20B9F, "STARTCHAR 20b9f\nENCODING 134047\n"},
      {0x7FFFFFFF, "STARTCHAR 7fffffff\nENCODING 2147483647\n"},
  };
  for (const Case& k : cases) EXPECT_EQ(record_of(font12, k.code, make_pattern(12, 12)).rfind(k.lines, 0), 0u) << k.lines;
}

TEST(OutBdf, ScalableWidthByFontTypeAndWidth) {
  struct Case {
    FontSize type;
    int rows, cells;
    const char* lines;
  };
  const Case cases[] = {
      {font12, 12, 6, "SWIDTH 512 0\nDWIDTH 6 0\nBBX 6 12 0 -2\n"},
      {font12, 12, 12, "SWIDTH 1024 0\nDWIDTH 12 0\nBBX 12 12 0 -2\n"},
      {font12, 12, 8, "SWIDTH 1024 0\n"},
      {font16, 16, 8, "SWIDTH 512 0\nDWIDTH 8 0\nBBX 8 16 0 -2\n"},
      {font16, 16, 6, "SWIDTH 1024 0\n"},
      {font16, 16, 16, "SWIDTH 1024 0\nDWIDTH 16 0\nBBX 16 16 0 -2\n"},
      {font12a8, 12, 8, "SWIDTH 682 0\nDWIDTH 8 0\nBBX 8 12 0 -2\n"},
      {font12a8, 12, 6, "SWIDTH 1024 0\n"},
      {font12a8, 12, 12, "SWIDTH 1024 0\n"},
      {font16k12, 16, 8, "SWIDTH 512 0\nDWIDTH 8 0\nBBX 8 16 0 -2\n"},
      {font16k12, 16, 16, "SWIDTH 1024 0\nDWIDTH 16 0\nBBX 16 16 0 -2\n"},
  };
  for (const Case& k : cases) {
    std::string record = record_of(k.type, 0x41, make_pattern(k.rows, k.cells));
    EXPECT_NE(record.find(std::string("ENCODING 65\n") + k.lines), std::string::npos) << record;
  }
}

TEST(OutBdf, OddShapesStayInsideThePattern) {
  // Not produced by the glyph sources; the record must still be well defined.
  EXPECT_EQ(record_of(font12, 1, GlyphPattern{}),
            "STARTCHAR 0001\nENCODING 1\nSWIDTH 1024 0\nDWIDTH 0 0\nBBX 0 0 0 -2\nBITMAP\nENDCHAR\n");
  GlyphPattern wide = make_pattern(1, 40);
  wide[0][0] = 1;
  wide[0][39] = 1;
  EXPECT_NE(record_of(font12, 1, wide).find("BITMAP\n8000000001\nENDCHAR\n"), std::string::npos);
}

TEST(OutBdf, SameCodeTwiceGivesTwoRecords) {
  font_type = font12;
  std::string text = written([](BufferedWriter& w) {
    out_bdf(0x41, make_pattern(12, 6), w);
    out_bdf(0x41, make_pattern(12, 6), w);
  });
  EXPECT_EQ(text.find("STARTCHAR 0041"), 0u);
  EXPECT_NE(text.find("STARTCHAR 0041", 1), std::string::npos);
}

TEST(OutBdfHeader, CopiesTheHeaderUnchangedThenTheEndLine) {
  TempDir dir;
  const std::string header = "STARTFONT 2.1\r\nCHARS 2\nno line feed at the end";
  write_file(dir.file("header.bdf"), header);
  font_type = font12;
  std::unique_ptr<BufferedWriter> writer = create_buffered_output(dir.file("out.bdf"));
  out_bdf_header(dir.file("header.bdf"), *writer);
  out_bdf(0x41, make_pattern(1, 6), *writer);
  close_bdf(*writer);
  EXPECT_EQ(read_file(dir.file("out.bdf")), header + "STARTCHAR 0041\nENCODING 65\nSWIDTH 512 0\nDWIDTH 6 0\nBBX 6 1 0 -2\nBITMAP\n00\n"
                           "ENDCHAR\nENDFONT\n");
}

TEST(OutBdfHeader, MissingHeaderIsAFatalStopNamingIt) {
  TempDir dir;
  try {
    written([&](BufferedWriter& w) { out_bdf_header(dir.file("missing.bdf"), w); });
    FAIL() << "no stop";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.kind, StopKind::fatal);
    EXPECT_NE(stop.text.find(dir.file("missing.bdf")), std::string::npos) << stop.text;
  }
}

TEST(CloseBdf, FullDeviceIsAnErrorStopNamingTheFile) {
  std::unique_ptr<BufferedWriter> writer = create_buffered_output("/dev/full");
  font_type = font16;
  try {
    for (int i = 0; i < 10; ++i) out_bdf(0x3000, make_pattern(16, 16), *writer);
    close_bdf(*writer);
    FAIL() << "no stop";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.kind, StopKind::error);
    EXPECT_NE(stop.text.find("/dev/full"), std::string::npos) << stop.text;
  }
}

}  // namespace
}  // namespace dotkiln
