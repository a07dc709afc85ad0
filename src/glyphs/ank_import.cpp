/*
 * Turns an ANK BDF font into patterns of the font type's cell. Both entry points build an input,
 * one from a path and one from text, and hand it to the same loop, which reads a glyph, checks it
 * against the ANK cell, places it and stores it under its mapped code point. Writing is a separate
 * last step over the collected glyphs.
 */
#include "glyphs/ank_import.hpp"

#include <optional>

#include "glyphs/ank_cell.hpp"
#include "glyphs/ank_glyph_reader.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

std::string size_text(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// A 6x12 font given as the 8x16 one still fills the cell, but with the wrong
// glyphs: say which key it probably belongs to.
void warn_of_other_size(const Conversion& conversion, const std::string& ank_bdf_file, const BoundingBox& box) {
  const FontTypeRow& font = conversion.font;
  if (box.bbx_width == font.ank_width && box.bbx_height == font.ank_height) return;
  std::string text = "warning: " + shown_path(ank_bdf_file) + ": " + key_text(run_file_row(font.ank_font)) + " wants a " +
                     size_text(font.ank_width, font.ank_height) + " font, but its FONTBOUNDINGBOX is " +
                     size_text(box.bbx_width, box.bbx_height);
  // The first row of the table with this ANK size gives the hint; a size that no row has leaves
  // the warning without one.
  for (const FontTypeRow& other : font_types) {
    if (other.ank_width == box.bbx_width && other.ank_height == box.bbx_height) {
      text += "; it may belong in " + key_text(run_file_row(other.ank_font));
      break;
    }
  }
  warn(conversion, std::move(text));
}

std::vector<AnkGlyph> glyphs_of_input(const Conversion& conversion, const std::string& ank_bdf_file,
                                      std::optional<AnkBdfInput>& input) {
  const FontTypeRow& font = conversion.font;
  std::vector<AnkGlyph> glyphs;
  AnkBdfGlyph glyph;
  bool box_checked = false;
  while (stop_on_failure(StopKind::fatal, [&] { return read_taken_glyph(*input, conversion.ank_to_unicode, glyph); })) {
    if (!box_checked && input->font_box) warn_of_other_size(conversion, ank_bdf_file, *input->font_box);
    // Set even when no box has been read yet, so the size is looked at once, at the first taken
    // glyph, and the warning cannot repeat for every glyph.
    box_checked = true;
    // A glyph reaching outside the cell is no font of this type: rather than
    // clip it silently, the run stops before anything is written.
    std::string broken = broken_cell_limit(glyph.bbx, glyph.rows.size(), font.ank_height, font.ank_width);
    // The fit has to be settled before the glyph is placed, and the message uses the line number
    // the reader kept from the ENCODING line.
    if (!broken.empty()) {
      fatal_stop(shown_path(ank_bdf_file) + ":" + std::to_string(glyph.encoding_line) + ": the glyph with ENCODING " +
                 std::to_string(glyph.code) + " does not fit the " + std::to_string(font.ank_width) + "x" +
                 std::to_string(font.ank_height) + " ANK cell: " + broken);
    }
    GlyphPattern pattern = place_in_ank_cell(glyph.bbx, glyph.rows, font.ank_height, font.ank_width);
    if (font.into_16_rows) pattern = set_into_k12_cell(pattern);
    // The reader returns only codes that this same map holds, so at() finds an entry here.
    glyphs.push_back({static_cast<std::int32_t>(conversion.ank_to_unicode.at(glyph.code)), std::move(pattern)});
  }
  // A font without a single taken glyph never enters the loop, yet its size can be the very reason
  // to warn.
  if (!box_checked && input->font_box) warn_of_other_size(conversion, ank_bdf_file, *input->font_box);
  input->lines.close();
  return glyphs;
}

}  // namespace

std::vector<AnkGlyph> import_ank_glyphs(const Conversion& conversion, const std::string& ank_bdf_file) {
  const std::size_t limit = run_file_row(conversion.font.ank_font).read_limit;
  std::optional<AnkBdfInput> input;
  // The input is built inside the lambda so that a failure to open the file becomes a fatal stop;
  // the optional lets it outlive that call.
  stop_on_failure(StopKind::fatal, [&] { input.emplace(ank_bdf_file, limit); });
  return glyphs_of_input(conversion, ank_bdf_file, input);
}

std::vector<AnkGlyph> ank_glyphs_of_text(const Conversion& conversion, const std::string& name, std::string text) {
  std::optional<AnkBdfInput> input;
  input.emplace(name, std::move(text));
  return glyphs_of_input(conversion, name, input);
}

void write_ank_glyphs(const std::vector<AnkGlyph>& glyphs, GlyphOutput& output) {
  for (const AnkGlyph& glyph : glyphs) write_glyph(output, glyph.code_point, glyph.pattern);
}

}  // namespace dotkiln
