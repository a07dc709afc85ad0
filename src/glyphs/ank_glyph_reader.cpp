/*
 * Walks a BDF font through the input's shared line buffer and counter, so each call resumes after
 * the glyph the last one returned. One loop searches for a taken ENCODING line, then two more
 * consume that glyph's header and rows.
 */
#include "glyphs/ank_glyph_reader.hpp"

#include "platform/input_numbers.hpp"

namespace dotkiln {

namespace {

bool next_line(AnkBdfInput& input) {
  if (!input.lines.next(input.line)) return false;
  ++input.line_number;
  return true;
}

}  // namespace

bool read_taken_glyph(AnkBdfInput& input, const CodeMap& taken, AnkBdfGlyph& glyph) {
  for (;;) {
    if (!next_line(input)) return false;
    if (!input.font_box) input.font_box = match_box_line(input.line, "FONTBOUNDINGBOX ");
    std::optional<std::uint32_t> code = match_encoding_line(input.line);
    if (code && taken.contains(*code)) {
      glyph.code = *code;
      glyph.encoding_line = input.line_number;
      break;
    }
  }
  // The caller may pass the same glyph again, so the previous box must not survive into one
  // without a BBX line.
  glyph.bbx = BoundingBox{};
  while (next_line(input) && input.line != "BITMAP") {
    if (std::optional<BoundingBox> box = match_bbx_line(input.line)) glyph.bbx = *box;
  }
  glyph.rows.clear();
  while (next_line(input) && input.line != "ENDCHAR") glyph.rows.push_back(read_hex_int32(input.line));
  return true;
}

}  // namespace dotkiln
