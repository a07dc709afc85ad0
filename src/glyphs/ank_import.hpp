#pragma once
#include <string>

#include "glyphs/conversion.hpp"
#include "output/glyph_output.hpp"

namespace dotkiln {

// Imports the ANK glyphs of `ank_bdf_file` (those the conversion's ANK
// mapping holds) into `output`, each redrawn in the font type's cell. A font
// that cannot be opened or read, or a glyph that does not fit the cell, is a
// fatal stop.
void out_afont(const Conversion& conversion, const std::string& ank_bdf_file, GlyphOutput& output);

}  // namespace dotkiln
