// The glyphs vertical text draws: each a bitmap operation on the glyph in
// its cell, chosen by the character's Vertical_Orientation.
#include "fontbuilder/vertical_forms.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dotkiln {
namespace {

// A 4-pixel cell: ascent 3, descent 1.
FontSource cell_source() {
  FontSource source;
  source.pixel_size = 4;
  source.ascent = 3;
  source.descent = 1;
  return source;
}

GlyphPattern pattern_of(const std::vector<std::string>& rows) {
  GlyphPattern pattern;
  for (const std::string& row : rows) {
    std::vector<std::uint8_t> cells;
    for (const char cell : row) cells.push_back(cell == '#' ? 1 : 0);
    pattern.push_back(cells);
  }
  return pattern;
}

std::vector<std::string> rows_of(const FontGlyph& glyph) {
  std::vector<std::string> rows;
  for (const auto& cells : glyph.pattern) {
    std::string row;
    for (const std::uint8_t cell : cells) row += cell != 0 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(VerticalForms, EachKindOfCharacterGetsItsTransformOfTheCell) {
  struct Case {
    std::uint32_t code_point;
    FontGlyph glyph;
    std::vector<std::string> form;  // the whole cell, top row first
  };
  const std::vector<Case> cases = {
      // 「 (Tr) turned clockwise: its top-left corner goes to the top right, ﹁.
      {0x300C, {0x300C, 4, 0, -1, pattern_of({"###.", "#...", "#...", "...."})}, {".###", "...#", "...#", "...."}},
      // 、 at the bottom left moves to the top right, its shape kept.
      {0x3001, {0x3001, 4, 0, -1, pattern_of({"#.", ".#"})}, {"..#.", "...#", "....", "...."}},
      // ． given only its ink: one pixel a pixel in from the bottom left.
      {0xFF0E, {0xFF0E, 4, 1, 0, pattern_of({"#"})}, {"....", "..#.", "....", "...."}},
      // ぁ (a small kana) moves up and right by an eighth of the cell, here
      // nothing at 4 pixels; at 8 it is one pixel.
      {0x3041, {0x3041, 4, 0, -1, pattern_of({"#."})}, {"....", "....", "....", "#..."}},
  };
  const FontSource source = cell_source();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_point);
    const std::optional<FontGlyph> form = vertical_form(c.code_point, c.glyph, source);
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(rows_of(*form), c.form);
    EXPECT_EQ(form->advance, 4);
    EXPECT_EQ(form->x_offset, 0);
    EXPECT_EQ(form->y_offset, -1);
  }
}

TEST(VerticalForms, SmallKanaMoveUpAndRightByAnEighthOfTheCellButStayInIt) {
  FontSource source;
  source.pixel_size = 16;
  source.ascent = 14;
  source.descent = 2;
  EXPECT_EQ(small_letter_shift(16), 2);
  EXPECT_EQ(small_letter_shift(12), 1);
  // A pixel at the bottom left moves two up and two right; one a pixel from
  // the top right corner moves one each way.
  const std::optional<FontGlyph> low = vertical_form(0x30A1, {0x30A1, 16, 0, -2, pattern_of({"#"})}, source);
  const std::optional<FontGlyph> high = vertical_form(0x30A1, {0x30A1, 16, 14, 12, pattern_of({"#"})}, source);
  ASSERT_TRUE(low && high);
  EXPECT_EQ(low->pattern[13][2], 1);
  EXPECT_EQ(high->pattern[0][15], 1);
}

TEST(VerticalForms, NoneForUprightCharactersOddCellsOrInkOutsideTheCell) {
  const FontSource source = cell_source();
  const GlyphPattern dot = pattern_of({"#"});
  EXPECT_FALSE(vertical_form(0x4E9C, {0x4E9C, 4, 0, 0, dot}, source));  // a kanji: upright
  EXPECT_FALSE(vertical_form(0x0028, {0x0028, 2, 0, 0, dot}, source));  // ( is R: the layout engine turns it
  EXPECT_FALSE(vertical_form(0xFF01, {0xFF01, 4, 0, 0, dot}, source));  // ！ (Tu): upright, as it stands
  EXPECT_FALSE(vertical_form(0x300C, {0x300C, 2, 0, 0, dot}, source));  // Tr in a half-width cell
  EXPECT_FALSE(vertical_form(0x3001, {0x3001, 4, 5, 0, dot}, source));  // ink right of the cell
  EXPECT_FALSE(vertical_form(0x3001, {0x3001, 4, 0, 0, GlyphPattern{}}, source));  // no ink
}

}  // namespace
}  // namespace dotkiln
