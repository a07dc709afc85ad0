#include "glyphs/ank_import.hpp"

#include <optional>

#include "glyphs/ank_cell.hpp"
#include "glyphs/ank_glyph_reader.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

void out_afont(const Conversion& conversion, const std::string& ank_bdf_file, GlyphOutput& output) {
  const FontTypeRow& font = conversion.font;
  // Reading the font is the fatal part; writing a glyph stops on its own terms.
  std::optional<AnkBdfInput> input;
  stop_on_failure(StopKind::fatal, [&] { input.emplace(ank_bdf_file); });
  AnkBdfGlyph glyph;
  while (stop_on_failure(StopKind::fatal, [&] { return read_taken_glyph(*input, conversion.ank_mapping, glyph); })) {
    // A glyph reaching outside the cell is no font of this type: rather than
    // clip it silently, the run stops before anything of it is written.
    std::string broken = broken_cell_limit(glyph.bbx, glyph.rows.size(), font.font_height, font.font_width_ank);
    if (!broken.empty()) {
      fatal_stop(ank_bdf_file + ":" + std::to_string(glyph.encoding_line) + ": the glyph with ENCODING " +
                 std::to_string(glyph.code) + " does not fit the " + std::to_string(font.font_width_ank) + "x" +
                 std::to_string(font.font_height) + " ANK cell: " + broken);
    }
    GlyphPattern pattern = place_in_ank_cell(glyph.bbx, glyph.rows, font.font_height, font.font_width_ank);
    if (font.into_16_rows) pattern = set_into_k12_cell(pattern);
    write_glyph(font, output, static_cast<std::int32_t>(conversion.ank_mapping.at(glyph.code)), pattern);
  }
  input->lines.close();
}

}  // namespace dotkiln
