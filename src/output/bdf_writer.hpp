#pragma once
// The BDF font writer: the header copy, one record per glyph, the end line.
#include <cstdint>
#include <string>

#include "mapping/font_type.hpp"
#include "output/glyph_pattern.hpp"
#include "platform/buffered_writer.hpp"

namespace dotkiln {

// Copies the header file to the front of the BDF font; unreadable is a fatal stop.
void out_bdf_header(const std::string& header_filename, BufferedWriter& writer);
// Appends one glyph record; `font` gives the SWIDTH value.
void out_bdf(const FontTypeRow& font, std::int32_t code, const GlyphPattern& pattern, BufferedWriter& writer);
// The closing step: "ENDFONT", flush, close.
void close_bdf(BufferedWriter& writer);

// Every write, flush and close failure of the BDF font is an error stop
// naming the file.

}  // namespace dotkiln
