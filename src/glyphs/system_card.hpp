#pragma once
// The System Card image: version code, glyph record decoders, record layout.
#include <cstdint>
#include <string>

#include "cmd/font_type.hpp"
#include "glyphs/glyph_pattern.hpp"

namespace dotkiln {

using Bytes = std::string;  // the image bytes, read once and only read afterwards

// The version text of the image ("3.0", "2.1", ...), empty when the image does
// not carry the expected code or its addresses point outside the image.
std::string getver(const Bytes& b);

// Decode the 18-byte 12-dot record (32-byte 16-dot record) at `pos` into `c`,
// which is made 12 by 12 (16 by 16) if it is not already, and dump it when
// verbose_mode is on. A record that does not lie wholly inside `b` is an
// error stop; nothing outside `b` is read.
void create_pattern_pce12(const Bytes& b, const std::int64_t& pos, GlyphPattern& c);
void create_pattern_pce16(const Bytes& b, const std::int64_t& pos, GlyphPattern& c);

// Bytes of one glyph record for a font type: 32 for font16, 18 otherwise.
int record_size(FontSize size);
// Offset of the first glyph record for a font type.
std::int64_t glyph_start_offset(FontSize size);
// Image size that the twelve runs of a font type need.
std::int64_t image_size_needed(FontSize size);

}  // namespace dotkiln
