#include "pipeline/card_fonts.hpp"

#include <algorithm>
#include <future>

#include "fontbuilder/font_builder.hpp"
#include "fontbuilder/fontconfig_file.hpp"
#include "fontbuilder/pcf_file.hpp"
#include "glyphs/card_checks.hpp"
#include "pipeline/font_names.hpp"
#include "pipeline/glyph_pipeline.hpp"
#include "pipeline/run_font_source.hpp"
#include "pipeline/ttf_filename.hpp"
#include "pipeline/woff2_font.hpp"
#include "platform/console.hpp"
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
// with dotkiln's own builder, the files kept in memory. The woff2 library's
// lines are hidden here unless `messages_hidden` says the caller hides them.
CardFontSet fonts_of_type(const std::string& card_name, const Bytes& card, const CardKit& kit,
                          const CodeMap& jis_to_unicode, FontType type, std::int64_t made_at,
                          bool messages_hidden, const InterruptWatch* interrupts) {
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
  std::string woff2 = woff2_font(build_web_font(source), names[3], messages_hidden);
  check_interrupt(interrupts);
  std::string pcf = pcf_of_bdf(bdf);
  set.files.push_back({names[0], std::move(bdf)});
  set.files.push_back({names[1], std::move(truetype)});
  set.files.push_back({names[2], build_bitmap_only_font(source)});
  set.files.push_back({names[3], std::move(woff2)});
  set.files.push_back({names[4], std::move(pcf)});
  if (names.size() > 5) {
    // One fontconfig file for the card, with the 16k12 type (the last
    // card mode and the page make): every type's family of this version.
    std::vector<std::string> families;
    for (const FontTypeRow& row : font_types) families.push_back(font_family_name(row, conversion.image_version));
    set.files.push_back({names[5], fontconfig_file(families)});
  }
  set.lines = std::move(report.lines);
  set.warnings = std::move(report.warnings);
  return set;
}

}  // namespace

std::vector<std::string> card_font_names(FontType type, const std::string& version) {
  std::string stem = ttf_filename(font_type_row(type), version, {});
  stem.resize(stem.size() - std::string_view(".ttf").size());
  std::vector<std::string> names = {stem + ".bdf", stem + ".ttf", stem + ".otb", stem + ".woff2", stem + ".pcf"};
  if (type == FontType::font16k12) names.push_back(fontconfig_file_name(version));
  return names;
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
                                    const std::vector<FontType>& types, std::int64_t made_at, unsigned processors,
                                    const InterruptWatch* interrupts) {
  check_size(card_name, card);
  const CodeMap jis_to_unicode = shift_jis_table_of_text(kit.shift_jis_table.name, kit.shift_jis_table.bytes);
  require_code_pairs(jis_to_unicode, kit.shift_jis_table.name);
  const auto of_type = [&](FontType type, bool messages_hidden) {
    return fonts_of_type(card_name, card, kit, jis_to_unicode, type, made_at, messages_hidden, interrupts);
  };
  std::vector<CardFontSet> sets;
  for (std::size_t first = 0; first < types.size();) {
    check_interrupt(interrupts);
    const std::size_t end = std::min(types.size(), first + std::max(1U, processors));
    if (end - first == 1) {
      sets.push_back(of_type(types[first], false));
    } else {
      // Every future is waited for before the first Stop, in type order, is
      // rethrown; the library's lines are hidden once, around them all.
      std::vector<std::future<CardFontSet>> running;
      without_library_messages([&] {
        for (std::size_t index = first; index < end; ++index)
          running.push_back(std::async(std::launch::async, of_type, types[index], true));
        for (auto& type_fonts : running) type_fonts.wait();
      });
      for (auto& type_fonts : running) sets.push_back(type_fonts.get());
    }
    first = end;
  }
  return sets;
}

}  // namespace dotkiln
