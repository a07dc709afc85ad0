/*
 * Tests for writing a BDF font: the header, one record per glyph and the end line. Most tests
 * build a small pattern, send it through a buffered writer into a temporary file and compare the
 * text that arrived there. The header tests also check how the glyph count is found and replaced,
 * and the last test writes to a full device to see the failure reported.
 */
#include "output/bdf_writer.hpp"

#include <gtest/gtest.h>

#include "platform/stop.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

GlyphPattern pattern_from(const std::vector<std::string>& rows) {
  GlyphPattern pattern;
  for (const std::string& row : rows) {
    std::vector<std::uint8_t> cells;
    // Any character other than 1 becomes an empty cell.
    for (char ch : row) cells.push_back(ch == '1' ? 1 : 0);
    pattern.push_back(cells);
  }
  return pattern;
}

// Runs `body` with a writer on a fresh file and returns what reached the file.
template <typename Body>
std::string written(Body body) {
  TempDir dir;
  BufferedWriter writer(dir.file("out.bdf"));
  body(writer);
  // The file is read back while the writer still exists, so buffered text has to be pushed out
  // here. The directory is declared before the writer and so outlives it.
  writer.close();
  return read_file(dir.file("out.bdf"));
}

// The SWIDTH values of the four font types.
constexpr ScalableWidths font12{512, 1024};
// The first value belongs to glyphs 6 cells wide and the second to those 8 wide; other widths get
// 1024. The values below 1024 match 1024 * width / height without the fraction: 1024 * 8 / 12
// gives 682.
constexpr ScalableWidths font16{1024, 512};
constexpr ScalableWidths font12a8{1024, 682};
constexpr ScalableWidths font16k12{1024, 512};

std::string record_of(const ScalableWidths& widths, std::int32_t code, const GlyphPattern& pattern) {
  return written([&](BufferedWriter& writer) { write_bdf_glyph(widths, code, pattern, writer); });
}

TEST(OutBdf, WritesTheWorkedExampleByteForByte) {
  GlyphPattern pattern = pattern_from({"000000", "001100", "010010", "100001", "100001", "111111", "100001",
                                       "100001", "100001", "000000", "000000", "000000"});
  // Each row is padded with zero bits on the right up to a whole byte: 001100 becomes 00110000, or
  // 30, and 100001 becomes 10000100, or 84.
  EXPECT_EQ(record_of(font12, 0x41, pattern),
            "STARTCHAR 0041\nENCODING 65\nSWIDTH 512 0\nDWIDTH 6 0\nBBX 6 12 0 -2\nBITMAP\n"
            "00\n30\n48\n84\n84\nfc\n84\n84\n84\n00\n00\n00\nENDCHAR\n");
}

TEST(OutBdf, KanjiRecordOfTwelveRows) {
  GlyphPattern pattern = make_pattern(12, 12);
  // Twelve cells take two bytes, the last four bits being padding: 0111 1100 0010 0000 is 7c20.
  pattern[0] = pattern_from({"011111000010"})[0];
  pattern[11] = pattern_from({"111111111111"})[0];
  std::string expected = "STARTCHAR 4e9c\nENCODING 20124\nSWIDTH 1024 0\nDWIDTH 12 0\nBBX 12 12 0 -2\nBITMAP\n7c20\n";
  for (int row = 1; row < 11; ++row) expected += "0000\n";
  expected += "fff0\nENDCHAR\n";
  EXPECT_EQ(record_of(font12, 0x4E9C, pattern), expected);
}

TEST(OutBdf, RowTextPacksEachWidthToWholeBytes) {
  struct Case {
    const char* row;
    const char* text;
  };
  // The widths lie on both sides of a byte boundary. Eight cells fill one byte exactly, while nine
  // need a second one that holds a single cell: 101010101 gives aa80.
  const Case cases[] = {
      {"111111", "fc"},         {"000000", "00"},     {"10110100", "b4"},   {"00000000", "00"},
      {"011111000010", "7c20"}, {"000000000000", "0000"}, {"1000000000000001", "8001"},
      {"0000000000000000", "0000"}, {"1", "80"},  {"101010101", "aa80"},
  };
  for (const Case& entry : cases) {
    std::string record = record_of(font16, 0, pattern_from({entry.row}));
    // Skips the 7 characters of the BITMAP line, so that only the row text up to ENDCHAR is
    // compared.
    std::size_t start = record.find("BITMAP\n") + 7;
    EXPECT_EQ(record.substr(start, record.find("ENDCHAR") - start), std::string(entry.text) + "\n") << entry.row;
  }
}

TEST(OutBdf, CodePointFieldsInHexAndDecimal) {
  struct Case {
    std::int32_t code;
    const char* lines;
  };
  // The name has at least four lower-case hex digits and grows for larger codes, while ENCODING
  // gives the same code in decimal.
  const Case cases[] = {
      {0x41, "STARTCHAR 0041\nENCODING 65\n"},
      {0x3000, "STARTCHAR 3000\nENCODING 12288\n"},
      {0, "STARTCHAR 0000\nENCODING 0\n"},
      {0x20B9F, "STARTCHAR 20b9f\nENCODING 134047\n"},
      {0x7FFFFFFF, "STARTCHAR 7fffffff\nENCODING 2147483647\n"},
  };
  for (const Case& entry : cases) {
    // A result of 0 from rfind with position 0 means that the record begins with these lines.
    EXPECT_EQ(record_of(font12, entry.code, make_pattern(12, 12)).rfind(entry.lines, 0), 0u) << entry.lines;
  }
}

TEST(OutBdf, ScalableWidthByFontTypeAndWidth) {
  struct Case {
    ScalableWidths type;
    int rows, cells;
    const char* lines;
  };
  // The same width can get a different value from one type to the next: 8 cells give 1024 in
  // font12, 512 in font16 and 682 in font12a8. DWIDTH and BBX follow the pattern itself.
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
  for (const Case& entry : cases) {
    std::string record = record_of(entry.type, 0x41, make_pattern(entry.rows, entry.cells));
    // Putting the ENCODING line in front ties the match to the place right after it.
    EXPECT_NE(record.find(std::string("ENCODING 65\n") + entry.lines), std::string::npos) << record;
  }
}

TEST(OutBdf, OddShapesStayInsideThePattern) {
  // Not produced by the glyph sources; the record must still be well defined.
  EXPECT_EQ(record_of(font12, 1, GlyphPattern{}),
            "STARTCHAR 0001\nENCODING 1\nSWIDTH 1024 0\nDWIDTH 0 0\nBBX 0 0 0 -2\nBITMAP\nENDCHAR\n");
  GlyphPattern wide = make_pattern(1, 40);
  wide[0][0] = 1;
  wide[0][39] = 1;
  // Forty cells make five bytes; cell 0 is the top bit of the first byte and cell 39 the lowest
  // bit of the last.
  EXPECT_NE(record_of(font12, 1, wide).find("BITMAP\n8000000001\nENDCHAR\n"), std::string::npos);
}

TEST(OutBdf, SameCodeTwiceGivesTwoRecords) {
  const ScalableWidths font = font12;
  std::string text = written([&](BufferedWriter& writer) {
    write_bdf_glyph(font, 0x41, make_pattern(12, 6), writer);
    write_bdf_glyph(font, 0x41, make_pattern(12, 6), writer);
  });
  EXPECT_EQ(text.find("STARTCHAR 0041"), 0u);
  // The search starts at 1 to pass the record already found at 0.
  EXPECT_NE(text.find("STARTCHAR 0041", 1), std::string::npos);
}

TEST(OutBdfHeader, CopiesTheHeaderUnchangedThenTheEndLine) {
  TempDir dir;
  const std::string header = "STARTFONT 2.1\r\nCHARS 2\nno line feed at the end";
  BufferedWriter writer(dir.file("out.bdf"));
  write_bdf_header(header, writer);
  write_bdf_glyph(font12, 0x41, make_pattern(1, 6), writer);
  // The writer is not closed before the file is read, so this call has to bring the buffered text
  // into the file by itself.
  end_bdf_font(writer);
  // No line feed is added after a header that lacks one, so the first STARTCHAR follows its last
  // word directly.
  EXPECT_EQ(read_file(dir.file("out.bdf")), header + "STARTCHAR 0041\nENCODING 65\nSWIDTH 512 0\nDWIDTH 6 0\nBBX 6 1 0 -2\nBITMAP\n00\n"
                           "ENDCHAR\nENDFONT\n");
}

// The CHARS line gets the number of glyphs written; nothing else changes.
TEST(OutBdfHeader, CharsLineTakesTheGlyphCount) {
  struct Case {
    const char* header;
    const char* said;  // nullptr: no CHARS line
    const char* mended;
  };
  // Only a line that begins with the whole word CHARS is meant, so COMMENT CHARS 5 and CHARSET x
  // stay as they are. A CHARS line without a number gives an empty value, which differs from
  // having no such line, and still receives the count. A carriage return is not part of the value
  // and is kept.
  const Case cases[] = {
      {"STARTFONT 2.1\nCHARS 3514\n", "3514", "STARTFONT 2.1\nCHARS 3419\n"},
      {"STARTFONT 2.1\r\nCHARS 3420\r\nX\n", "3420", "STARTFONT 2.1\r\nCHARS 3419\r\nX\n"},
      {"CHARS 7", "7", "CHARS 3419"},
      {"COMMENT CHARS 5\nCHARSET x\nCHARS \n", "", "COMMENT CHARS 5\nCHARSET x\nCHARS 3419\n"},
      {"STARTFONT 2.1\nFONT x\n", nullptr, "STARTFONT 2.1\nFONT x\n"},
      {"", nullptr, ""},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.header);
    const std::optional<std::string_view> said = chars_value(entry.header);
    EXPECT_EQ(said.has_value(), entry.said != nullptr);
    if (said && entry.said != nullptr) {
      EXPECT_EQ(*said, entry.said);
    }
    EXPECT_EQ(with_chars(entry.header, 3419), entry.mended);
  }
}

TEST(CloseBdf, FullDeviceIsAnErrorStopNamingTheFile_NeedsMknod) {
  testing::TempDir dir;
  const std::string full = dir.file("full");
  if (!testing::make_full_device(full)) GTEST_SKIP() << "making a full device node needs root on Linux";
  BufferedWriter writer(full);
  // Output is buffered, so the failure may come up in a glyph write or only at the end; the lambda
  // covers both.
  const Stop stop = testing::stop_of([&] {
    for (int glyph = 0; glyph < 10; ++glyph) {
      write_bdf_glyph(font16, 0x3000, make_pattern(16, 16), writer);
    }
    end_bdf_font(writer);
  });
  EXPECT_EQ(stop.kind, StopKind::error);
  EXPECT_NE(stop.text.find(full), std::string::npos) << stop.text;
}

}  // namespace
}  // namespace dotkiln
