#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "glyphs/conversion.hpp"
#include "output/glyph_output.hpp"

namespace dotkiln {

// An ANK glyph redrawn in the font type's cell, under the code point it is written as.
struct AnkGlyph {
  std::int32_t code_point;
  GlyphPattern pattern;
};

// Reads the ANK glyphs of `ank_bdf_file` (those the conversion's ANK mapping
// holds), each redrawn in the font type's cell, in the order of the font. A
// font that cannot be opened or read, or a glyph that does not fit the cell,
// is a fatal stop. A font whose FONTBOUNDINGBOX is not the type's ANK cell
// gets a warning naming the key it probably belongs to.
std::vector<AnkGlyph> import_ank_glyphs(const Conversion& conversion, const std::string& ank_bdf_file);
// The same of a font already in memory; `name` names it in messages.
std::vector<AnkGlyph> ank_glyphs_of_text(const Conversion& conversion, const std::string& name, std::string text);

// Writes the glyphs to `output`.
void write_ank_glyphs(const std::vector<AnkGlyph>& glyphs, GlyphOutput& output);

}  // namespace dotkiln
