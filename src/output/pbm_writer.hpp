#pragma once
#include <cstdint>

#include "glyphs/glyph_pattern.hpp"

namespace dotkiln {

// Writes the four-times enlarged plain PBM tile "u%04x.pbm" into pbm_dir.
void out_pbm(std::int32_t code, const GlyphPattern& c);

}  // namespace dotkiln
