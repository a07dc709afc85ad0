#include "glyphs/ank_import.hpp"

#include "cmd/run_params.hpp"
#include "cmd/stop.hpp"
#include "glyphs/ank_cell.hpp"
#include "glyphs/ank_glyph_reader.hpp"
#include "mapping/code_maps.hpp"
#include "output/bdf_writer.hpp"
#include "output/pbm_writer.hpp"

namespace dotkiln {

void out_afont(const std::string& ank_bdf_file, BufferedWriter& f) {
  AnkBdfInput input(ank_bdf_file);
  AnkBdfGlyph glyph;
  while (read_taken_glyph(input, ank_mapping, glyph)) {
    // A glyph reaching outside the cell is no font of this type: rather than
    // clip it silently, the run stops before anything of it is written.
    std::string broken = broken_cell_limit(glyph.bbx, glyph.rows.size(), font_height, font_width_ank);
    if (!broken.empty()) {
      fatal_stop(ank_bdf_file + ":" + std::to_string(glyph.encoding_line) + ": the glyph with ENCODING " +
                 std::to_string(glyph.code) + " does not fit the " + std::to_string(font_width_ank) + "x" +
                 std::to_string(font_height) + " ANK cell: " + broken);
    }
    GlyphPattern pattern = place_in_ank_cell(glyph.bbx, glyph.rows, font_height, font_width_ank);
    if (font_type == font16k12) pattern = set_into_k12_cell(pattern);
    const auto code_point = static_cast<std::int32_t>(ank_mapping.at(glyph.code));
    out_bdf(code_point, pattern, f);
    out_pbm(code_point, pattern);
  }
  input.lines.close();
}

}  // namespace dotkiln
