#pragma once
// The PBM glyph tiles: one plain PBM file per glyph, enlarged four times.
#include <cstdint>
#include <string>
#include <string_view>

#include "output/glyph_pattern.hpp"

namespace dotkiln {

// Writes the four-times enlarged plain PBM tile "u%04x.pbm" into
// `tile_directory`. A tile that cannot be created, written or closed is an
// error stop naming it.
void write_tile(std::int32_t code, const GlyphPattern& pattern, const std::string& tile_directory);

// The tile's file name for a code point, "u%04x.pbm": the one place that
// names tiles, and the ending every tile's name has.
std::string pbm_tile_name(std::int32_t code);
inline constexpr std::string_view tile_suffix = ".pbm";

}  // namespace dotkiln
