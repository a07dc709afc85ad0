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

GlyphRun glyph_run(Conversion& conversion, const std::string& card_name, const Bytes& card,
                   std::vector<AnkGlyph> ank_glyphs, const KitFile& header) {
  const FontTypeRow& font = conversion.font;
  GlyphRun run;
  run.rom = card_rom(card);
  run.ank_glyphs = std::move(ank_glyphs);
  conversion.image_version = card_version(run.rom);
  run.font_name = font.font_name;
  if (!conversion.image_version.empty()) {
    RunReport console;
    report_line(conversion.report != nullptr ? *conversion.report : console, "image_version", conversion.image_version);
    run.font_name += " Ver." + conversion.image_version;
  }
  check_card_for_type(conversion, card_name, run.rom);
  for (const AnkGlyph& glyph : run.ank_glyphs) run.codes.push_back(glyph.code_point);
  const std::vector<std::int32_t> kanji_codes = kanji_code_points(conversion);
  run.codes.insert(run.codes.end(), kanji_codes.begin(), kanji_codes.end());
  run.bdf_header = header_with_true_count(conversion, header.bytes, header.name, run.codes.size());
  return run;
}

void write_glyph_run(const Conversion& conversion, const GlyphRun& run, GlyphOutput& output) {
  write_bdf_header(run.bdf_header, output.bdf_writer);
  write_ank_glyphs(run.ank_glyphs, output);
  std::int64_t position = conversion.font.glyph_start_offset;
  for (const KanjiRun& kanji_run : kanji_runs)
    write_kanji_run(conversion, run.rom, position, kanji_run.start_code, kanji_run.count, output);
  write_extra_glyph(conversion, output);
  end_bdf_font(output.bdf_writer);
}

}  // namespace dotkiln
