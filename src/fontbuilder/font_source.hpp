#pragma once
// What dotkiln's own font builder takes: the glyphs of a run as the BDF font
// holds them, with the names and metrics of the font. Glyphs in, font bytes
// out: the builder reads and writes no file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "output/glyph_pattern.hpp"

namespace dotkiln {

// One glyph as its BDF record gives it: the bitmap (BBX width and height),
// its offset from the origin (BBX x and y offsets, y upwards) and its advance
// (DWIDTH), all in pixels.
struct FontGlyph {
  std::int32_t code_point = 0;
  int advance = 0;
  int x_offset = 0;
  int y_offset = 0;
  GlyphPattern pattern;
};

// The font as a whole: the names of the FontForge script's SetFontNames,
// the pixel size of the strike and the line box (pixels above and below the
// baseline: together the bitmap cell), and when it was made.
// The most glyphs a font holds besides .notdef: its glyph count is 16 bits.
inline constexpr std::size_t font_glyph_limit = 0xFFFE;

struct FontSource {
  std::string family_name;
  std::string full_name;
  std::string postscript_name;
  std::string version;        // "1.0", the font version of "batch"."fontVersion"
  int pixel_size = 0;         // 12 or 16: the strike's ppem
  int ascent = 0;             // pixels above the baseline
  int descent = 0;            // pixels below it
  std::int64_t made_at = 0;   // seconds since 1970: SOURCE_DATE_EPOCH, or a fixed date
  std::vector<FontGlyph> glyphs;  // in the BDF font's order; duplicates of a code point kept as BDF has them
};

}  // namespace dotkiln
