#pragma once
#include <cstdint>
#include <string>

#include "glyphs/glyph_pattern.hpp"
#include "platform/buffered_writer.hpp"

namespace dotkiln {

// Copies the header file to the front of the BDF font; unreadable is a fatal stop.
void out_bdf_header(const std::string& header_filename, BufferedWriter& writer);
// Appends one glyph record.
void out_bdf(std::int32_t code, const GlyphPattern& c, BufferedWriter& f);
// The closing step: "ENDFONT", flush, close.
void close_bdf(BufferedWriter& writer);

}  // namespace dotkiln
