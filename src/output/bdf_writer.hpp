#pragma once
// The BDF font writer: the header copy, one record per glyph, the end line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "output/glyph_pattern.hpp"
#include "platform/buffered_writer.hpp"

namespace dotkiln {

// The SWIDTH values of a font type's glyphs 6 and 8 cells wide; every other
// width gets 1024.
struct ScalableWidths {
  int of_6_cells;
  int of_8_cells;
};

// The SWIDTH value of a glyph `width` cells wide.
int scalable_width(const ScalableWidths& widths, std::size_t width);

// A glyph record's BBX (width, height, offsets from the origin, y upwards)
// and DWIDTH, in pixels: every glyph sits on the line box two pixels above
// its bottom row.
struct BdfBox {
  int width;
  int height;
  int x_offset;
  int y_offset;
  int advance;
};
BdfBox bdf_box(const GlyphPattern& pattern);

// The value of the header's first line "NAME <integer>" (FONT_ASCENT, say);
// none without one, or when the value is no integer.
std::optional<int> header_integer(std::string_view header, std::string_view name);

// The value of the header's first "CHARS " line, as it stands; none without one.
std::optional<std::string_view> chars_value(std::string_view header);
// The header with the value of its first "CHARS " line set to `count`.
std::string with_chars(std::string_view header, std::size_t count);

// Writes the header text at the front of the BDF font.
void write_bdf_header(std::string_view header, BufferedWriter& writer);
// Appends one glyph record.
void write_bdf_glyph(const ScalableWidths& widths, std::int32_t code, const GlyphPattern& pattern,
                     BufferedWriter& writer);
// The closing step: "ENDFONT", flush, close.
void end_bdf_font(BufferedWriter& writer);

// Every write, flush and close failure of the BDF font is an error stop
// naming the file.

}  // namespace dotkiln
