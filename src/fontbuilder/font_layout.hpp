#pragma once
// The font as its tables see it: glyphs in font order (.notdef first) with
// names, outlines and boxes in font units, and the character map.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fontbuilder/font_source.hpp"
#include "fontbuilder/pixel_outline.hpp"

namespace dotkiln {

// Font units a pixel; the em is the pixel size's worth (192 at 12 pixels,
// 256 at 16), so a full-width glyph's advance is the em. Sixteen keeps every
// step along an outline but a whole 16-pixel edge within glyf's one-byte
// coordinates, and as a power of two scales exactly to every multiple of
// the pixel size.
constexpr int font_units_per_pixel = 16;

// The ink's bounding box in font units; all zero for a glyph without ink.
struct GlyphBox {
  int x_min = 0;
  int y_min = 0;
  int x_max = 0;
  int y_max = 0;
  bool empty = true;
};

struct LaidOutGlyph {
  std::string name;
  int advance = 0;                // font units
  std::vector<Contour> contours;  // font units, y up from the baseline
  GlyphBox box;
  const FontGlyph* source = nullptr;  // its bitmap: the source's, or the layout's own .notdef box
};

struct FontLayout {
  const FontSource* source = nullptr;
  // .notdef's bitmap, a hollow box, so that a character the font lacks shows
  // as one; held by pointer so the glyphs' pointer to it survives a move.
  std::unique_ptr<const FontGlyph> notdef;
  int units_per_em = 0;
  int units_per_pixel = 0;
  std::vector<LaidOutGlyph> glyphs;
  // Code point and glyph index, ascending; a code point the source holds
  // twice maps to its first glyph.
  std::vector<std::pair<std::uint32_t, std::uint16_t>> character_map;
  GlyphBox font_box;  // the union of the glyphs' boxes
  // The glyphs vertical text draws instead (vertical_forms.hpp), after the
  // source's, and each character's glyph with its vertical form's, ascending.
  std::vector<std::unique_ptr<const FontGlyph>> vertical_forms;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> vertical_substitutions;
};

// How many glyphs hmtx gives an advance of their own: the last ones, of one
// advance, share the last of those (hhea's numberOfHMetrics).
std::size_t long_horizontal_metrics(const FontLayout& layout);

// Throws std::invalid_argument for a pixel size outside 1 to 255 (the
// strike's sizes are bytes), or for more glyphs than a font holds.
FontLayout lay_out_font(const FontSource& source);

// The glyph's name for `code_point`: the Adobe Glyph List name of an ASCII
// character, else uniXXXX (uXXXXXX above the BMP).
std::string glyph_name(std::int32_t code_point);

}  // namespace dotkiln
