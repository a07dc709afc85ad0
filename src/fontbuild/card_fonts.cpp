#include "fontbuild/card_fonts.hpp"

#include <algorithm>
#include <future>

#include "fontbuild/font_builder.hpp"
#include "fontbuild/font_names.hpp"
#include "fontbuild/fontconfig_file.hpp"
#include "fontbuild/pcf_file.hpp"
#include "fontbuild/run_font_source.hpp"
#include "fontbuild/ttf_filename.hpp"
#include "fontbuild/woff2_file.hpp"
#include "glyphs/ank_import.hpp"
#include "glyphs/card_checks.hpp"
#include "glyphs/kanji_runs.hpp"
#include "output/bdf_writer.hpp"
#include "platform/console.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

// A key without a case of its own falls through to the Shift JIS table, so a new kit file needs a
// case here.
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

// Measures the file as given, so a copier header counts towards the limit.
void check_size(const std::string& card_name, const std::string& card) {
  if (card.size() > card_size_limit()) card_too_large_stop(card_name, card.size(), {});
}

// One type's run, as the command line's batch run with dotkiln's own
// builder makes it, the files kept in memory.
CardFontSet fonts_of_type(const std::string& card_name, const Bytes& image, const CardKit& kit,
                          const CodeMap& jis_to_unicode, FontType type, std::int64_t made_at,
                          bool messages_hidden) {
  CardFontSet set;
  set.type = type;
  RunReport report;
  report.to_console = false;
  Conversion conversion;
  conversion.font = font_type_row(type);
  conversion.report = &report;
  conversion.config.batch.font_version = kit.font_version;
  conversion.jis_to_unicode = jis_to_unicode;
  conversion.ank_to_unicode = ank_code_map(conversion.font.ank_encoding);
  const FontTypeRow& font = conversion.font;
  report_line(report, "font_type", font.option_value);

  const KitFile& ank_font = kit_file(kit, font.ank_font);
  const std::vector<AnkGlyph> ank_glyphs = ank_glyphs_of_text(conversion, ank_font.name, ank_font.bytes);
  conversion.image_version = card_version(image);
  std::string font_name(font.font_name);
  if (!conversion.image_version.empty()) {
    report_line(report, "image_version", conversion.image_version);
    font_name += " Ver." + conversion.image_version;
  }
  check_card_for_type(conversion, card_name, image);
  const KitFile& header = kit_file(kit, font.header);
  const std::size_t glyph_count = ank_glyphs.size() + kanji_code_points(conversion).size();
  const std::string bdf_header = header_with_true_count(conversion, header.bytes, header.name, glyph_count);

  const std::vector<std::string> names = card_font_names(type, conversion.image_version);
  std::string bdf;
  std::vector<WrittenGlyph> glyphs;
  {
    BufferedWriter writer(bdf, names[0]);
    const std::string no_tile_folder;
    GlyphOutput output{writer, scalable_widths(font), no_tile_folder, &glyphs, false};
    write_bdf_header(bdf_header, writer);
    write_ank_glyphs(ank_glyphs, output);
    std::int64_t position = font.glyph_start_offset;
    for (const KanjiRun& run : kanji_runs) write_kanji_run(conversion, image, position, run.start_code, run.count, output);
    write_extra_glyph(conversion, output);
    end_bdf_font(writer);
  }
  const FontSource source = run_font_source(conversion, font_name, bdf_header, glyphs, made_at);
  glyphs = {};
  std::string woff2 = woff2_of_truetype(build_web_font(source), names[3], messages_hidden);
  std::string pcf = pcf_of_bdf(bdf);
  set.files.push_back({names[0], std::move(bdf)});
  set.files.push_back({names[1], build_truetype_font(source)});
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
  // The version is looked up in the ROM alone, since a copier header would shift every offset in
  // it.
  survey.version = card_version(survey.copier_header ? card.substr(copier_header_size) : card);
  return survey;
}

std::vector<CardFontSet> card_fonts(const std::string& card_name, const std::string& card, const CardKit& kit,
                                    const std::vector<FontType>& types, std::int64_t made_at, unsigned processors) {
  check_size(card_name, card);
  const CodeMap jis_to_unicode = shift_jis_table_of_text(kit.shift_jis_table.name, kit.shift_jis_table.bytes);
  require_code_pairs(jis_to_unicode, kit.shift_jis_table.name);
  const Bytes image = has_copier_header(card.size()) ? card.substr(copier_header_size) : card;
  const auto of_type = [&](FontType type, bool messages_hidden) {
    return fonts_of_type(card_name, image, kit, jis_to_unicode, type, made_at, messages_hidden);
  };
  std::vector<CardFontSet> sets;
  for (std::size_t first = 0; first < types.size();) {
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
