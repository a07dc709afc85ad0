/*
 * Checks how fixed-size kanji records in an image held in memory become BDF records and PBM tiles.
 * The fixture gives its tests a fresh directory with an open BDF writer and a tile directory,
 * bundled in output for the functions under test. write_kanji_run moves the caller's position
 * forward, so one run begins where the run before it ended. The BDF text is read back after the
 * writer is closed, so a test writes its glyphs first and looks at the text last.
 */
#include "glyphs/kanji_runs.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "mapping/code_maps.hpp"
#include "platform/stop.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::list_dir;
using testing::read_file;
using testing::TempDir;

// A quiet conversion of font type `type` with the code map `jis_to_unicode`.
Conversion conversion_of(FontType type, CodeMap jis_to_unicode = {}) {
  Conversion conversion;
  conversion.font = font_type_row(type);
  conversion.jis_to_unicode = std::move(jis_to_unicode);
  return conversion;
}

std::string repeated_rows(int rows, const std::string& row) {
  std::string text;
  for (int i = 0; i < rows; ++i) text += row + "\n";
  return text;
}

// Runs write_kanji_run/write_extra_glyph against a fresh BDF file and tile directory.
class KanjiRuns : public ::testing::Test {
 protected:
  // The directory is made up front so that a test that expects no tiles can still list it.
  void SetUp() override { std::filesystem::create_directory(testing::native_path(tile_directory)); }
  // Closes the writer to get the whole text into the file, so call it, or startchars(), after the
  // last glyph is written.
  std::string bdf() {
    writer.close();
    return read_file(dir.file("out.bdf"));
  }
  std::vector<std::string> startchars() {
    std::vector<std::string> codes;
    std::string text = bdf();
    for (std::size_t at = text.find("STARTCHAR "); at != std::string::npos; at = text.find("STARTCHAR ", at + 1)) {
      // "STARTCHAR " is 10 characters long. With the record at 0 and a name of four digits the
      // line feed is at 14, which leaves 14 - 0 - 10 = 4 characters to take.
      codes.push_back(text.substr(at + 10, text.find('\n', at) - at - 10));
    }
    return codes;
  }
  // Keep the order of these members: each is initialised from those above it. They are destroyed
  // in reverse, so the writer goes before the directory that holds its file.
  TempDir dir;
  const std::string tile_directory = dir.file("tiles");
  BufferedWriter writer{dir.file("out.bdf")};
  // The widths are those of font12 even when a test writes another type through this member; such
  // tests do not look at SWIDTH.
  GlyphOutput output{writer, scalable_widths(font_type_row(FontType::font12)), tile_directory};
};

// A row has 94 cells, 0x21 to 0x7E, so adding one to 0x217E would give 0x217F, which is no cell.
// The step goes on to the next row instead.
TEST(NextJisCode, StepsToCell21OfTheNextRowAfterCell7E) {
  EXPECT_EQ(next_jis_code(0x2121), 0x2122);
  EXPECT_EQ(next_jis_code(0x217D), 0x217E);
  EXPECT_EQ(next_jis_code(0x217E), 0x2221);
  EXPECT_EQ(next_jis_code(0x307E), 0x3121);
  EXPECT_EQ(next_jis_code(0x4F52), 0x4F53);
}

TEST_F(KanjiRuns, CodesStepAcrossRowsAndMissingCodesGiveCodePointZero) {
  const Conversion conversion = conversion_of(FontType::font12, {{0x217D, 0xFF5C}, {0x2221, 0x25C6}});
  // One 18-byte record (12 x 12 bits) is skipped, then three are read, which ends at 72. The
  // unmapped 0x217E still uses up its record and gets a tile, so 0x2221 reads the right one.
  std::int64_t position = 18;
  write_kanji_run(conversion, Bytes(18 * 4, '\0'), position, 0x217D, 3, output);
  EXPECT_EQ(position, 18 * 4);
  EXPECT_EQ(startchars(), (std::vector<std::string>{"ff5c", "0000", "25c6"}));
  EXPECT_EQ(list_dir(tile_directory), (std::vector<std::string>{"u0000.pbm", "u25c6.pbm", "uff5c.pbm"}));
}

TEST_F(KanjiRuns, CountZeroWritesNothing) {
  // The position is already at the end of the image; with no record to read this must not count as
  // running past it.
  std::int64_t position = 32;
  write_kanji_run(conversion_of(FontType::font16), Bytes(32, '\0'), position, 0x2121, 0, output);
  EXPECT_EQ(position, 32);
  EXPECT_EQ(bdf(), "");
  EXPECT_TRUE(list_dir(tile_directory).empty());
}

TEST_F(KanjiRuns, RunPastTheImageStopsBeforeWritingAnything) {
  for (FontType type : {FontType::font12, FontType::font16}) {
    const Conversion conversion = conversion_of(type);
    const int size = type == FontType::font16 ? 32 : 18;
    // The image holds three records and the run wants three. From one record in, the end lies a
    // record too far; from one record before the image, the end would fit but the start does not,
    // so both ends need checking.
    for (std::int64_t start : {std::int64_t{size}, std::int64_t{-size}}) {
      std::int64_t position = start;
      const Stop stop = testing::stop_of([&] {
        write_kanji_run(conversion, Bytes(static_cast<std::size_t>(size) * 3, '\0'), position, 0x2121, 3, output);
      });
      EXPECT_EQ(stop.kind, StopKind::error);
      EXPECT_NE(stop.text.find(std::to_string(size * 3) + " bytes"), std::string::npos) << stop.text;
      // The caller's position must be left as it was when the run is refused.
      EXPECT_EQ(position, start);
    }
  }
  EXPECT_EQ(bdf(), "");
  EXPECT_TRUE(list_dir(tile_directory).empty());
}

TEST_F(KanjiRuns, TwelveRunsEndAtTheSizeTheImageNeeds) {
  CodeMap jis_to_unicode;
  for (const KanjiRun& run : kanji_runs) {
    for (std::int32_t code = run.start_code, n = 0; n < run.count; ++n, code = next_jis_code(code)) {
      // Each code is mapped to itself, so no two records share a code point and the number of tile
      // files shows the number of glyphs.
      jis_to_unicode[static_cast<std::uint32_t>(code)] = static_cast<std::uint32_t>(code);
    }
  }
  for (FontType type : {FontType::font16, FontType::font12}) {
    TempDir tiles;  // every tile a new file: replacing thousands of files is slow on some file systems
    const Conversion conversion = conversion_of(type, jis_to_unicode);
    GlyphOutput run_output{writer, scalable_widths(conversion.font), tiles.path()};
    std::int64_t position = conversion.font.glyph_start_offset;
    Bytes image(static_cast<std::size_t>(image_size_needed(conversion.font)), '\0');
    for (const KanjiRun& run : kanji_runs) write_kanji_run(conversion, image, position, run.start_code, run.count, run_output);
    // The 3418 records take 0x1AB40 bytes at 32 each, starting from 0x10000, or 0xF054 bytes at 18
    // each, starting from 0x30000.
    EXPECT_EQ(position, type == FontType::font16 ? 0x2AB40 : 0x3F054);
    // Takes neither image nor position, since this glyph is not one of the image's records; it
    // accounts for the one tile added to 3418 below.
    write_extra_glyph(conversion, run_output);
    EXPECT_EQ(position, type == FontType::font16 ? 0x2AB40 : 0x3F054);
    EXPECT_EQ(list_dir(tiles.path()).size(), 3418u + 1);
  }
}

// Gives the rows of the first record in the text, so for a later record pass the text from its
// STARTCHAR on.
std::string bitmap_of(const std::string& record) {
  std::size_t start = record.find("BITMAP\n") + 7;
  return record.substr(start, record.find("ENDCHAR") - start);
}

TEST_F(KanjiRuns, Font16k12PlacesElevenColumnsInTheSixteenDotCell) {
  Conversion conversion = conversion_of(FontType::font16k12, {{0x2121, 0x3000}, {0x2122, 0x3001}});
  conversion.verbose_mode = true;
  std::int64_t position = 0;
  Bytes image = Bytes(18, '\xFF') + Bytes(18, '\0');
  for (int pair = 0; pair < 6; ++pair) {  // cell 11 of every row in the second record
    // Three bytes hold two rows of 12 bits. The last cell of the even row is the lowest bit of the
    // middle byte's upper half, 0x10, and that of the odd row is the lowest bit of the third byte,
    // 0x01.
    image[18 + 3 * pair + 1] = '\x10';
    image[18 + 3 * pair + 2] = '\x01';
  }
  ::testing::internal::CaptureStdout();
  write_kanji_run(conversion, image, position, 0x2121, 2, output);
  std::string dump = ::testing::internal::GetCapturedStdout();

  std::string text = bdf();
  std::string full = "0000\n0000\n";
  // A full row 0xfff loses its last cell to become 0x7ff, and moving that three bits left gives
  // 0x3ff8: eleven cells from column 2 on. Two blank rows lie above and below.
  for (int row = 2; row <= 13; ++row) full += "3ff8\n";
  full += "0000\n0000\n";
  EXPECT_EQ(bitmap_of(text), full);
  // All ink of the second record is in the dropped column, so nothing of it is left.
  EXPECT_EQ(bitmap_of(text.substr(text.find("STARTCHAR 3001"))), repeated_rows(16, "0000"));
  EXPECT_NE(text.find("BBX 16 16 0 -2"), std::string::npos);
  EXPECT_NE(read_file(tile_directory + "/u3000.pbm").find("P1\n64 64\n"), std::string::npos);
  // The dump shows the glyphs as decoded, 12 by 12.
  EXPECT_EQ(dump, repeated_rows(12, "111111111111") + "\n" + repeated_rows(12, "000000000001") + "\n");
}

TEST_F(KanjiRuns, VerboseDumpShowsEachDecodedRecordAndAnEmptyLine) {
  struct Case {
    FontType type;
    Bytes record;
    bool verbose_mode;
    std::string dump;
  };
  const Case cases[] = {
      {FontType::font12, Bytes(18, '\xFF'), true, repeated_rows(12, "111111111111") + "\n"},
      {FontType::font16, Bytes(32, '\0'), true, repeated_rows(16, std::string(16, '0')) + "\n"},
      {FontType::font12, Bytes(18, '\xFF'), false, ""},
      {FontType::font16, Bytes(32, '\0'), false, ""},
  };
  for (const Case& entry : cases) {
    Conversion conversion = conversion_of(entry.type);
    conversion.verbose_mode = entry.verbose_mode;
    std::int64_t position = 0;
    ::testing::internal::CaptureStdout();
    // The cases share one BDF file and tile directory, which does no harm because only the
    // captured output is compared.
    write_kanji_run(conversion, entry.record, position, 0x2121, 1, output);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), entry.dump)
        << font_type_row(entry.type).short_name << (entry.verbose_mode ? " verbose" : " quiet");
  }
}

TEST_F(KanjiRuns, ExtraGlyphInEachFontType) {
  // A 12-dot row fills the upper twelve bits of its four hex digits, so the last digit is 0.
  const std::string extra12 = "0000\n7c20\n0420\n0420\n0420\n0420\n7fe0\n4400\n4400\n4400\n4400\n47e0\n";
  const std::string extra16 =
      "3f80\n0081\n0081\n0081\n0081\n0081\n0081\n7fff\n4080\n4080\n4080\n4080\n4080\n4080\n4080\n00fe\n";
  // The 12-dot drawing put into the 16-dot cell: its row 7c20 is 0x7c2 in twelve bits, 0x3e1
  // without the last cell, and 0x1f08 after the move of three bits. It sits two rows lower than in
  // the 12-dot cell.
  const std::string extra_k12 =
      "0000\n0000\n0000\n1f08\n0108\n0108\n0108\n0108\n1ff8\n1100\n1100\n1100\n1100\n11f8\n0000\n0000\n";
  struct Case {
    FontType type;
    const std::string& bitmap;
    const char* size_lines;
  };
  const Case cases[] = {{FontType::font12, extra12, "DWIDTH 12 0\nBBX 12 12 0 -2\n"},
                        {FontType::font12a8, extra12, "DWIDTH 12 0\nBBX 12 12 0 -2\n"},
                        {FontType::font16, extra16, "DWIDTH 16 0\nBBX 16 16 0 -2\n"},
                        {FontType::font16k12, extra_k12, "DWIDTH 16 0\nBBX 16 16 0 -2\n"}};
  for (const Case& entry : cases) {
    TempDir out;
    BufferedWriter extra_writer(out.file("extra.bdf"));
    // The tile goes into the same directory as the BDF file, so the listing below has both names.
    GlyphOutput extra_output{extra_writer, scalable_widths(font_type_row(entry.type)), out.path()};
    write_extra_glyph(conversion_of(entry.type, {{0x5244, 0x5F0C}}), extra_output);
    extra_writer.close();
    EXPECT_EQ(read_file(out.file("extra.bdf")), std::string("STARTCHAR 5f0c\nENCODING 24332\nSWIDTH 1024 0\n") +
                                                     entry.size_lines + "BITMAP\n" + entry.bitmap + "ENDCHAR\n")
        << font_type_row(entry.type).short_name;
    EXPECT_EQ(list_dir(out.path()), (std::vector<std::string>{"extra.bdf", "u5f0c.pbm"}));
  }
}

}  // namespace
}  // namespace dotkiln
