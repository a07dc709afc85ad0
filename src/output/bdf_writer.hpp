#pragma once
// The BDF font writer: the header copy, one record per glyph, the end line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cmd/font_type.hpp"
#include "glyphs/glyph_pattern.hpp"
#include "platform/buffered_writer.hpp"

namespace dotkiln {

// Copies the header file to the front of the BDF font; unreadable is a fatal stop.
void out_bdf_header(const std::string& header_filename, BufferedWriter& writer);
// Appends one glyph record. Reads font_type for the SWIDTH value.
void out_bdf(std::int32_t code, const GlyphPattern& c, BufferedWriter& f);
// The closing step: "ENDFONT", flush, close. Write, flush and close failures
// are error stops naming the file (thrown by the writer).
void close_bdf(BufferedWriter& writer);

// The SWIDTH value of a glyph `width` cells wide in font type `type`.
int scalable_width(FontSize type, std::size_t width);

}  // namespace dotkiln
