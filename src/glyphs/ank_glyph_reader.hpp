#pragma once
// Reads the ANK BDF font glyph by glyph, keeping only the glyphs whose code
// the ANK mapping holds: each one's code, bounding box and bitmap rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "glyphs/ank_bdf_lines.hpp"
#include "mapping/code_maps.hpp"
#include "platform/line_reader.hpp"

namespace dotkiln {

struct AnkBdfGlyph {
  std::uint32_t code = 0;           // as its ENCODING line gives it
  std::uint64_t encoding_line = 0;  // that line's number, for messages
  BoundingBox bbx;                  // the header's last BBX line, all 0 without one
  std::vector<std::int32_t> rows;   // bitmap row values, top row first
};

struct AnkBdfInput {
  AnkBdfInput(const std::string& path, std::size_t limit) : lines(path, limit) {}
  // A font already in memory; `name` names it in messages.
  AnkBdfInput(const std::string& name, std::string text) : lines(name, std::move(text)) {}
  LineReader lines;
  std::uint64_t line_number = 0;
  std::string line;
  std::optional<BoundingBox> font_box;  // the first FONTBOUNDINGBOX line, once read
};

// Reads on to the next glyph whose code `taken` holds and fills `glyph`;
// false when the font ends first. The lines of glyphs not taken are only
// searched for the next glyph start. The header runs to the exact line
// "BITMAP" and the rows to the exact line "ENDCHAR", or to the end of the font.
bool read_taken_glyph(AnkBdfInput& input, const CodeMap& taken, AnkBdfGlyph& glyph);

}  // namespace dotkiln
