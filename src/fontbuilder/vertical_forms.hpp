#pragma once
// The glyphs vertical text draws in place of a character's own: exact
// bitmap operations on the glyph within its cell.
#include <optional>

#include "fontbuilder/font_source.hpp"

namespace dotkiln {

// How far a small kana's vertical form moves up and to the right: an eighth
// of the cell (two pixels at 16, one at 12), less where the ink would leave
// the cell.
int small_letter_shift(int pixel_size);

// The vertical form of `glyph` (the glyph of `code_point`) as a glyph filling
// its cell, or none when the character has none. Characters marked Tr are
// turned 90 degrees clockwise (square cells only); 、。，． keep their shape
// and sit as far from the cell's top and right edges as they sat from its
// bottom and left; small kana move up and to the right. None for ink outside
// the cell.
std::optional<FontGlyph> vertical_form(std::uint32_t code_point, const FontGlyph& glyph, const FontSource& source);

}  // namespace dotkiln
