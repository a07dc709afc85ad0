#include <gtest/gtest.h>

#include "platform/input_numbers.hpp"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "glyphs/ank_bdf_lines.hpp"
#include "glyphs/ank_cell.hpp"
#include "glyphs/ank_import.hpp"
#include "mapping/code_maps.hpp"
#include "platform/buffered_writer.hpp"
#include "platform/stop.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::TempDir;

constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();

TEST(AnkBdfLines, GlyphStartIsEncodingAndAnUnsignedCode) {
  struct Case {
    const char* line;
    std::optional<std::uint32_t> code;
  };
  const Case cases[] = {
      {"ENCODING 65", 65},
      {"ENCODING 0065 and more", 65},
      {"ENCODING 65x", 65},
      {"ENCODING 65535", 65535},
      {"ENCODING 65601", 65535},  // limited, not wrapped to 65
      {"ENCODING 99999999999999999999999", 65535},
      {"ENCODING -1", std::nullopt},  // an unencoded glyph
      {"ENCODING +65", std::nullopt},
      {"ENCODING  65", std::nullopt},
      {"ENCODING\t65", std::nullopt},
      {"ENCODING65", std::nullopt},
      {"ENCODING ", std::nullopt},
      {" ENCODING 65", std::nullopt},
      {"encoding 65", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(match_encoding_line(c.line), c.code) << c.line;
}

TEST(AnkBdfLines, BoundingBoxIsFourNumbersAfterSingleSpaces) {
  struct Case {
    const char* line;
    std::optional<std::vector<std::int64_t>> box;
  };
  const Case cases[] = {
      {"BBX 6 12 0 -2", {{6, 12, 0, -2}}},
      {"BBX 5 9 -1 3 and more", {{5, 9, -1, 3}}},
      {"BBX 5 9 -0 3x", {{5, 9, 0, 3}}},
      {"BBX 1 2 -99999999999999999999 99999999999999999999", {{1, 2, int64_min, int64_max}}},
      {"BBX 99999999999999999999 2 0 0", {{int64_max, 2, 0, 0}}},
      {"BBX 6 12 0", std::nullopt},
      {"BBX -6 12 0 -2", std::nullopt},
      {"BBX 6 -12 0 -2", std::nullopt},
      {"BBX 6 12 +0 -2", std::nullopt},
      {"BBX 6 12 0 --2", std::nullopt},
      {"BBX 6  12 0 -2", std::nullopt},
      {"BBX\t6 12 0 -2", std::nullopt},
      {"FONTBOUNDINGBOX 6 12 0 -2", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<BoundingBox> box = match_bbx_line(c.line);
    ASSERT_EQ(box.has_value(), c.box.has_value()) << c.line;
    if (!box) continue;
    EXPECT_EQ((std::vector<std::int64_t>{box->bbx_width, box->bbx_height, box->bbx_x, box->bbx_y}), *c.box) << c.line;
  }
}

TEST(AnkBdfLines, RowIsASignedHexNumberOrZero) {
  struct Case {
    const char* line;
    std::int32_t value;
  };
  const Case cases[] = {
      {"F8", 0xF8},
      {"f8", 0xF8},
      {"+f8", 0xF8},
      {"-80", -0x80},
      {"1f0", 0x1F0},
      {"000000000000000000000000ff", 0xFF},
      {"7fffffff", int32_max},
      {"80000000", int32_max},
      {"ffffffffffffffffffffffff", int32_max},
      {"-80000000", int32_min},
      {"-80000001", int32_min},
      // Not a number: a blank row.
      {"", 0},
      {"+", 0},
      {"-", 0},
      {"+-1", 0},
      {"0x10", 0},
      {" f8", 0},
      {"f8 ", 0},
      {"f8\r", 0},
      {"g0", 0},
      {"ENDCHAR ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(read_hex_int32(c.line), c.value) << c.line;
}

TEST(AnkCell, StartRowFollowsTheBoundingBox) {
  struct Case {
    int cell_rows;
    std::int64_t bbx_height;
    std::int64_t bbx_y;
    std::int64_t start_row;
  };
  const Case cases[] = {
      {12, 12, -2, 0}, {12, 10, -2, 2}, {12, 2, -1, 10}, {12, 7, 0, 4},  {12, 1, 3, 7},
      {12, 9, 3, 0},   {16, 16, -2, 0}, {16, 13, -3, 3}, {16, 10, 0, 5},
      // Taller than the cell with a negative offset: begins above it.
      {12, 13, -3, -1}, {12, int64_max, int64_min, 12 - int64_max}, {12, int64_max, int64_max, 0},
      {12, 0, int64_min, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ank_start_row(c.cell_rows, c.bbx_height, c.bbx_y), c.start_row)
        << c.cell_rows << " rows, BBX height " << c.bbx_height << " y " << c.bbx_y;
  }
}

// A glyph drawn with '#' for ink and '.' for blank, one string a row.
using Picture = std::vector<std::string>;

// The BDF glyph record of a picture of up to 8 cells a row.
std::string bdf_record(std::uint32_t code, const Picture& rows, int swidth) {
  const std::size_t width = rows[0].size();
  char line[64];
  std::string text;
  std::snprintf(line, sizeof line, "STARTCHAR %04x\nENCODING %u\n", code, code);
  text += line;
  std::snprintf(line, sizeof line, "SWIDTH %d 0\nDWIDTH %zu 0\nBBX %zu %zu 0 -2\nBITMAP\n", swidth, width, width,
                rows.size());
  text += line;
  for (const std::string& row : rows) {
    unsigned value = 0;
    for (std::size_t x = 0; x < 8; ++x) value = value << 1 | (x < row.size() && row[x] == '#' ? 1 : 0);
    std::snprintf(line, sizeof line, "%02x\n", value);
    text += line;
  }
  return text + "ENDCHAR\n";
}

// The plain PBM tile of a picture, four times enlarged.
std::string pbm_tile(const Picture& rows) {
  std::string text = "P1\n" + std::to_string(rows[0].size() * 4) + " " + std::to_string(rows.size() * 4) + "\n";
  for (const std::string& row : rows) {
    std::string line;
    for (char cell : row) line += cell == '#' ? "1111" : "0000";
    for (int i = 0; i < 4; ++i) text += line + "\n";
  }
  return text;
}

Picture blank_picture(int rows, int cells) { return Picture(rows, std::string(cells, '.')); }

// Runs import_ank_glyphs as the run does, with the cell of `option_value`'s font type;
// returns what it wrote to the BDF file. Tiles go to tiles_dir().
class AnkImport : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(testing::native_path(tiles_dir())); }

  std::string import_ank(const std::string& option_value, const std::string& ank_bdf_file) {
    const FontTypeRow* font = find_font_type(option_value);
    if (font == nullptr) {
      ADD_FAILURE() << "no font type " << option_value;
      return {};
    }
    Conversion conversion;
    conversion.font = *font;
    conversion.ank_to_unicode = ank_code_map(font->ank_encoding);
    const std::string bdf = dir_.file("out.bdf");
    const std::string tile_directory = tiles_dir();
    BufferedWriter writer(bdf);
    GlyphOutput output{writer, scalable_widths(*font), tile_directory};
    write_ank_glyphs(import_ank_glyphs(conversion, ank_bdf_file), output);
    writer.close();
    return testing::read_file(bdf);
  }

  // The text of the stop that import_ank_glyphs ends with.
  std::string import_stop(const std::string& option_value, const std::string& ank_bdf_file) {
    const Stop stop = testing::stop_of([&] { import_ank(option_value, ank_bdf_file); });
    EXPECT_EQ(stop.kind, StopKind::fatal) << ank_bdf_file;
    return stop.text;
  }

  std::string tiles_dir() const { return dir_.file("tiles"); }
  std::string tile(const std::string& name) const { return testing::read_file(tiles_dir() + "/" + name); }

  TempDir dir_;
};

TEST_F(AnkImport, TakesTheMappedGlyphsInFileOrderPlacedInTheCell) {
  const std::string written = import_ank("12", DOTKILN_FIXTURES "/ank/ank6x12_cases.bdf");

  const Picture a = {"......", "..##..", ".#..#.", "#....#", "#....#", "######",
                     "#....#", "#....#", "#....#", "......", "......", "......"};
  // No BBX line: all four values stay 0, so no cell is inked.
  const Picture b = blank_picture(12, 6);
  // The second of two BBX lines: 4 cells from cell 1, rows 4 to 8; only the
  // low eight bits of a row count, and a row that is no number is blank.
  const Picture c = {"......", "......", "......", "......", ".####.", ".#..#.",
                     "......", ".####.", ".####.", "......", "......", "......"};
  // "BITMAP " ends no header: the header runs on through glyph E, whose
  // box and rows are then written under D's code, and E itself is gone.
  const Picture d = {"......", "......", "......", "......", "......", "......",
                     "......", "......", "......", "......", ".#.#..", "..#..."};
  // CRLF line ends: BITMAP and ENDCHAR are still found.
  const Picture f = {"......", "......", "......", "......", "#####.", "#.....",
                     "#.....", "####..", "#.....", "#.....", "#.....", "......"};
  // The second glyph under 65 would begin above the cell and starts at its top row.
  const Picture a2 = {"..#...", ".#.#..", "#...#.", "#...#.", "#####.", "#...#.",
                      "#...#.", "#...#.", "#...#.", "......", "......", "......"};
  // A box far outside the cell but no rows: nothing to ink, nothing to reject.
  const Picture exclam = blank_picture(12, 6);
  const Picture tilde = {"......", "......", "......", "......", ".##..#", "#..##.",
                         "......", "......", "......", "......", "......", "......"};
  // The font is cut short: its last glyph's rows run to the end, and the
  // last line counts without a line feed.
  const Picture numbersign = {".#.#..", ".#.#..", "......", "......", "......", "......",
                              "......", "......", "......", "......", "......", "......"};

  EXPECT_EQ(written, bdf_record(0x41, a, 512) + bdf_record(0x42, b, 512) + bdf_record(0x43, c, 512) +
                         bdf_record(0x44, d, 512) + bdf_record(0x46, f, 512) + bdf_record(0x41, a2, 512) +
                         bdf_record(0x21, exclam, 512) + bdf_record(0x7E, tilde, 512) +
                         bdf_record(0x23, numbersign, 512));

  // Negative, unmapped and beyond-16-bit codes give nothing; the later glyph
  // under 65 replaces the earlier one's tile.
  const std::vector<std::string> tiles = {"u0021.pbm", "u0023.pbm", "u0041.pbm", "u0042.pbm",
                                          "u0043.pbm", "u0044.pbm", "u0046.pbm", "u007e.pbm"};
  EXPECT_EQ(testing::list_dir(tiles_dir()), tiles);
  EXPECT_EQ(tile("u0041.pbm"), pbm_tile(a2));
  EXPECT_EQ(tile("u0043.pbm"), pbm_tile(c));
  EXPECT_EQ(tile("u0044.pbm"), pbm_tile(d));
}

TEST_F(AnkImport, FullWidthFontTypesTakeTheFullWidthForms) {
  const std::string font = dir_.file("fullwidth.bdf");
  testing::write_file(font,
                      "STARTFONT 2.1\nCHARS 5\n"
                      "STARTCHAR A\nENCODING 65\nBBX 8 12 0 -2\nBITMAP\nff\nff\nff\nff\nENDCHAR\n"
                      "STARTCHAR uniFF02\nENCODING 65282\nBBX 8 12 0 -2\nBITMAP\nff\nff\nENDCHAR\n"
                      "STARTCHAR uniFF07\nENCODING 65287\nBBX 8 12 0 -2\nBITMAP\nff\nff\nENDCHAR\n"
                      "STARTCHAR uniFF21\nENCODING 65313\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 12 0 -2\nBITMAP\n"
                      "18\n24\n42\n81\n81\nff\n81\n81\n81\n81\n00\n00\nENDCHAR\n"
                      "STARTCHAR uni3000\nENCODING 12288\nBBX 8 12 0 -2\nBITMAP\nENDCHAR\nENDFONT\n");
  const Picture a = {"...##...", "..#..#..", ".#....#.", "#......#", "#......#", "########",
                     "#......#", "#......#", "#......#", "#......#", "........", "........"};

  EXPECT_EQ(import_ank("12a8", font), bdf_record(0x41, a, 682) + bdf_record(0x20, blank_picture(12, 8), 682));
  EXPECT_EQ(tile("u0041.pbm"), pbm_tile(a));

  // font16k12: two blank rows above and below, and the rightmost cell dropped.
  const Picture a16 = {"........", "........", "...##...", "..#..#..", ".#....#.", "#.......",
                       "#.......", "#######.", "#.......", "#.......", "#.......", "#.......",
                       "........", "........", "........", "........"};
  EXPECT_EQ(import_ank("16k12", font), bdf_record(0x41, a16, 512) + bdf_record(0x20, blank_picture(16, 8), 512));
  EXPECT_EQ(tile("u0041.pbm"), pbm_tile(a16));
  EXPECT_EQ(testing::list_dir(tiles_dir()), (std::vector<std::string>{"u0020.pbm", "u0041.pbm"}));
}

TEST_F(AnkImport, RejectsAGlyphThatBreaksTheCell) {
  struct Case {
    const char* option_value;
    const char* bbx_line;
    int rows;
    const char* limit;
  };
  const Case cases[] = {
      {"12", "BBX 6 12 -1 -2", 12, "x offset -1 lies left of the cell"},
      {"12", "BBX 6 12 1 -2", 12, "x offset 1 and width 6 reach past the cell width of 6"},
      {"12", "BBX 8 12 0 -2", 12, "width 8 reach past the cell width of 6"},
      {"16k12", "BBX 99999999999999999999 12 0 -2", 12, "reach past the cell width of 8"},
      {"12", "BBX 6 13 0 -3", 13, "height 13 with a negative y offset exceeds the cell height of 12"},
      {"16", "BBX 8 99999999999999999999 0 -99999999999999999999", 1, "exceeds the cell height of 16"},
      {"12", "BBX 6 10 0 -2", 11, "11 bitmap rows from cell row 2 run past the cell height of 12"},
      {"12", "BBX 5 9 0 3", 13, "13 bitmap rows from cell row 0 run past the cell height of 12"},
  };
  for (const Case& c : cases) {
    const std::string font = dir_.file("broken.bdf");
    std::string text = "STARTFONT 2.1\nSTARTCHAR broken\nENCODING 65313\nENCODING 65\n" + std::string(c.bbx_line) +
                       "\nBITMAP\n";
    for (int i = 0; i < c.rows; ++i) text += "ff\n";
    testing::write_file(font, text + "ENDCHAR\nENDFONT\n");
    const bool full_width = std::string(c.option_value) == "16k12";

    const std::string stop = import_stop(c.option_value, font);
    EXPECT_NE(stop.find(font + ":"), std::string::npos) << stop;
    EXPECT_NE(stop.find(full_width ? "ENCODING 65313" : "ENCODING 65 "), std::string::npos) << stop;
    EXPECT_NE(stop.find(c.limit), std::string::npos) << stop;
    EXPECT_TRUE(testing::list_dir(tiles_dir()).empty()) << c.bbx_line;
  }
}

TEST_F(AnkImport, StopsOnAMissingFont) {
  const std::string missing = dir_.file("missing.bdf");
  EXPECT_NE(import_stop("16", missing).find(missing), std::string::npos);
}

}  // namespace
}  // namespace dotkiln
