#pragma once
// The System Card image: version code, glyph record decoders, record layout.
#include <cstdint>
#include <string>

#include "cmd/font_type.hpp"
#include "glyphs/glyph_pattern.hpp"

namespace dotkiln {

using Bytes = std::string;  // the image bytes, read once and only read afterwards

std::string getver(const Bytes& b);

void create_pattern_pce12(const Bytes& b, const std::int64_t& pos, GlyphPattern& c);
void create_pattern_pce16(const Bytes& b, const std::int64_t& pos, GlyphPattern& c);

// Offset of the first glyph record for a font type.
std::int64_t glyph_start_offset(FontSize size);
// Image size that the twelve runs of a font type need.
std::int64_t image_size_needed(FontSize size);

}  // namespace dotkiln
