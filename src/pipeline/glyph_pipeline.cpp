#include "pipeline/glyph_pipeline.hpp"

#include "glyphs/card_checks.hpp"
#include "glyphs/kanji_runs.hpp"
#include "glyphs/run_report.hpp"
#include "mapping/code_maps.hpp"
#include "output/bdf_writer.hpp"

namespace dotkiln {

Bytes card_rom(const Bytes& card) {
  return has_copier_header(card.size()) ? card.substr(copier_header_size) : card;
}

std::vector<AnkGlyph> ank_glyphs_of_file(Conversion& conversion, const std::string& path) {
  conversion.ank_to_unicode = ank_code_map(conversion.font.ank_encoding);
  return import_ank_glyphs(conversion, path);
}

std::vector<AnkGlyph> ank_glyphs_of_kit(Conversion& conversion, const KitFile& ank_font) {
  conversion.ank_to_unicode = ank_code_map(conversion.font.ank_encoding);
  return ank_glyphs_of_text(conversion, ank_font.name, ank_font.bytes);
}

PreparedGlyphs prepare_glyphs(Conversion& conversion, const std::string& card_name, const Bytes& card,
                              std::vector<AnkGlyph> ank_glyphs, const KitFile& header) {
  const FontTypeRow& font = conversion.font;
  PreparedGlyphs glyphs;
  glyphs.rom = card_rom(card);
  glyphs.ank_glyphs = std::move(ank_glyphs);
  conversion.image_version = card_version(glyphs.rom);
  glyphs.font_name = font.font_name;
  if (!conversion.image_version.empty()) {
    RunReport console;
    report_line(conversion.report != nullptr ? *conversion.report : console, "image_version", conversion.image_version);
    glyphs.font_name += " Ver." + conversion.image_version;
  }
  check_card_for_type(conversion, card_name, glyphs.rom);
  for (const AnkGlyph& glyph : glyphs.ank_glyphs) glyphs.codes.push_back(glyph.code_point);
  const std::vector<std::int32_t> kanji_codes = kanji_code_points(conversion);
  glyphs.codes.insert(glyphs.codes.end(), kanji_codes.begin(), kanji_codes.end());
  glyphs.bdf_header = header_with_true_count(conversion, header.bytes, header.name, glyphs.codes.size());
  return glyphs;
}

void write_glyphs(const Conversion& conversion, const PreparedGlyphs& glyphs, GlyphOutput& output) {
  write_bdf_header(glyphs.bdf_header, output.bdf_writer);
  write_ank_glyphs(glyphs.ank_glyphs, output);
  std::int64_t position = conversion.font.glyph_start_offset;
  for (const KanjiRun& kanji_run : kanji_runs)
    write_kanji_run(conversion, glyphs.rom, position, kanji_run.start_code, kanji_run.count, output);
  write_extra_glyph(conversion, output);
  end_bdf_font(output.bdf_writer);
}

}  // namespace dotkiln
