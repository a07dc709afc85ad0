#include "pipeline/card_fonts.hpp"

#include "fontbuilder/font_builder.hpp"
#include "glyphs/card_checks.hpp"
#include "pipeline/glyph_pipeline.hpp"
#include "pipeline/run_font_source.hpp"
#include "pipeline/ttf_filename.hpp"
#include "pipeline/woff2_font.hpp"
#include "platform/interrupt.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

const KitFile& kit_file(const CardKit& kit, FileKey key) {
  switch (key) {
    case FileKey::bdf_header_12:
      return kit.bdf_header_12;
    case FileKey::bdf_header_16:
      return kit.bdf_header_16;
    case FileKey::ank_font_6x12:
      return kit.ank_font_6x12;
    case FileKey::ank_font_8x16:
      return kit.ank_font_8x16;
    case FileKey::ank_font_8x12:
      return kit.ank_font_8x12;
    default:
      break;
  }
  return kit.shift_jis_table;
}

void check_size(const std::string& card_name, const std::string& card) {
  if (card.size() > card_size_limit()) card_too_large_stop(card_name, card.size(), {});
}

// One type's run through the glyph pipeline the command line's run takes,
// with dotkiln's own builder, the files kept in memory.
CardFontSet fonts_of_type(const std::string& card_name, const Bytes& card, const CardKit& kit,
                          const CodeMap& jis_to_unicode, FontType type, std::int64_t made_at,
                          const InterruptWatch* interrupts) {
  CardFontSet set;
  set.type = type;
  RunReport report;
  report.to_console = false;
  Conversion conversion;
  conversion.font = font_type_row(type);
  conversion.report = &report;
  conversion.interrupts = interrupts;  // the glyph pipeline checks it between glyphs
  conversion.config.batch.font_version = kit.font_version;
  conversion.jis_to_unicode = jis_to_unicode;
  const FontTypeRow& font = conversion.font;
  report_line(report, "font_type", font.option_value);

  std::vector<AnkGlyph> ank_glyphs = ank_glyphs_of_kit(conversion, kit_file(kit, font.ank_font));
  const PreparedGlyphs prepared =
      prepare_glyphs(conversion, card_name, card, std::move(ank_glyphs), kit_file(kit, font.header));
  check_interrupt(interrupts);

  const std::vector<std::string> names = card_font_names(type, conversion.image_version);
  std::string bdf;
  std::vector<WrittenGlyph> glyphs;
  {
    BufferedWriter writer(bdf, names[0]);
    const std::string no_tile_folder;
    GlyphOutput output{writer, scalable_widths(font), no_tile_folder, &glyphs, false};
    write_glyphs(conversion, prepared, output);
  }
  // Between the steps of a type, each a fraction of a second.
  check_interrupt(interrupts);
  const FontSource source = run_font_source(conversion, prepared.font_name, prepared.bdf_header, glyphs, made_at);
  glyphs = {};
  std::string truetype = build_truetype_font(source);
  check_interrupt(interrupts);
  std::string woff2 = woff2_font(truetype, names[3]);
  check_interrupt(interrupts);
  set.files.push_back({names[0], std::move(bdf)});
  set.files.push_back({names[1], std::move(truetype)});
  set.files.push_back({names[2], build_bitmap_only_font(source)});
  set.files.push_back({names[3], std::move(woff2)});
  set.lines = std::move(report.lines);
  set.warnings = std::move(report.warnings);
  return set;
}

}  // namespace

std::vector<std::string> card_font_names(FontType type, const std::string& version) {
  std::string stem = ttf_filename(font_type_row(type), version, {});
  stem.resize(stem.size() - std::string_view(".ttf").size());
  return {stem + ".bdf", stem + ".ttf", stem + ".otb", stem + ".woff2"};
}

CardSurvey survey_card(const std::string& card_name, const std::string& card) {
  check_size(card_name, card);
  CardSurvey survey;
  survey.size = card.size();
  survey.copier_header = has_copier_header(card.size());
  survey.version = card_version(card_rom(card));
  return survey;
}

std::vector<CardFontSet> card_fonts(const std::string& card_name, const std::string& card, const CardKit& kit,
                                    const std::vector<FontType>& types, std::int64_t made_at,
                                    const InterruptWatch* interrupts) {
  check_size(card_name, card);
  const CodeMap jis_to_unicode = shift_jis_table_of_text(kit.shift_jis_table.name, kit.shift_jis_table.bytes);
  require_code_pairs(jis_to_unicode, kit.shift_jis_table.name);
  std::vector<CardFontSet> sets;
  for (const FontType type : types) {
    check_interrupt(interrupts);
    sets.push_back(fonts_of_type(card_name, card, kit, jis_to_unicode, type, made_at, interrupts));
  }
  return sets;
}

}  // namespace dotkiln
