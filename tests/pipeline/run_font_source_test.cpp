#include "pipeline/run_font_source.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "pipeline/font_names.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

// The glyph's record as the BDF writer writes it.
std::string bdf_record(const WrittenGlyph& glyph) {
  testing::TempDir dir;
  BufferedWriter writer(dir.file("glyph.bdf"));
  write_bdf_glyph({512, 1024}, glyph.code, glyph.pattern, writer);
  writer.close();
  return testing::read_file(dir.file("glyph.bdf"));
}

// The builder's glyph gives the same DWIDTH and BBX as the BDF font's record
// of it, whatever its size: both come from one place.
TEST(RunFontSource, GlyphsHaveTheBoxesOfTheirBdfRecords) {
  const std::vector<WrittenGlyph> glyphs = {
      {0x41, make_pattern(12, 6)}, {0x4E9C, make_pattern(12, 12)}, {0x3000, make_pattern(16, 16)},
      {0xFF21, make_pattern(16, 8)}};
  Conversion conversion;
  const FontSource source = run_font_source(conversion, "full", "", glyphs, 0);
  ASSERT_EQ(source.glyphs.size(), glyphs.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const FontGlyph& glyph = source.glyphs[i];
    std::ostringstream lines;
    lines << "DWIDTH " << glyph.advance << " 0\nBBX " << glyph.pattern[0].size() << ' ' << glyph.pattern.size() << ' '
          << glyph.x_offset << ' ' << glyph.y_offset << '\n';
    EXPECT_NE(bdf_record(glyphs[i]).find(lines.str()), std::string::npos) << lines.str();
    EXPECT_EQ(glyph.code_point, glyphs[i].code);
    EXPECT_EQ(glyph.pattern, glyphs[i].pattern);
  }
}

TEST(RunFontSource, NamesSizeAndLineBox) {
  const struct {
    FontType type;
    std::string image_version;
    std::string header;
    std::string family;
    int pixel_size, ascent, descent;
  } cases[] = {
      {FontType::font16, "3.0", "STARTFONT 2.1\nFONT_ASCENT 14\r\nFONT_DESCENT 2\nCHARS 1\n", "PC Engine 16dot V3.0", 16,
       14, 2},
      // Without the header's line box: the cell, two pixels below the baseline.
      {FontType::font12, "", "STARTFONT 2.1\nCHARS 1\n", "PC Engine 12dot", 12, 10, 2},
      {FontType::font12a8, "1.0", "FONT_ASCENT x\n", "PC Engine 12(a8)dot V1.0", 12, 10, 2},
      // The 12-dot kanji sit in 16-row cells.
      {FontType::font16k12, "", "", "PC Engine 16(k12)dot", 16, 14, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    Conversion conversion;
    conversion.font = font_type_row(c.type);
    conversion.image_version = c.image_version;
    conversion.config.batch.font_version = "2.5";
    const FontSource source = run_font_source(conversion, "the full name", c.header, {}, 1234);
    EXPECT_EQ(source.family_name, c.family);
    EXPECT_EQ(source.full_name, "the full name");
    EXPECT_EQ(source.postscript_name, postscript_name(c.family));
    EXPECT_EQ(source.version, "2.5");
    EXPECT_EQ(source.pixel_size, c.pixel_size);
    EXPECT_EQ(source.ascent, c.ascent);
    EXPECT_EQ(source.descent, c.descent);
    EXPECT_EQ(source.made_at, 1234);
  }
}

TEST(RunFontSource, TheDateComesFromSourceDateEpochWhenItIsANumber) {
  const struct {
    const char* value;
    std::int64_t date;
  } cases[] = {
      {nullptr, fixed_font_date}, {"", fixed_font_date}, {"1700000000", 1700000000}, {"0", 0},
      {"-5", fixed_font_date}, {"17e8", fixed_font_date}, {" 1700000000", fixed_font_date},
      {"99999999999999999999", fixed_font_date},
  };
  for (const auto& c : cases) EXPECT_EQ(font_date(c.value), c.date) << (c.value == nullptr ? "unset" : c.value);
}

}  // namespace
}  // namespace dotkiln
