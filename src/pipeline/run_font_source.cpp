#include "pipeline/run_font_source.hpp"

#include "pipeline/font_names.hpp"
#include "output/bdf_writer.hpp"

namespace dotkiln {

std::int64_t font_date(const char* source_date_epoch) {
  if (source_date_epoch == nullptr || *source_date_epoch == '\0') return fixed_font_date;
  // TrueType counts from 1904 in 64 bits; ten digits reach past 2286.
  std::int64_t seconds = 0;
  int digits = 0;
  for (const char* c = source_date_epoch; *c != '\0'; ++c, ++digits) {
    if (*c < '0' || *c > '9' || digits == 11) return fixed_font_date;
    seconds = seconds * 10 + (*c - '0');
  }
  return seconds;
}

FontSource run_font_source(const Conversion& conversion, const std::string& full_name, std::string_view bdf_header,
                           const std::vector<WrittenGlyph>& glyphs, std::int64_t made_at) {
  const FontTypeRow& font = conversion.font;
  FontSource source;
  source.family_name = font_family_name(font, conversion.image_version);
  source.full_name = full_name;
  source.postscript_name = postscript_name(source.family_name);
  source.version = conversion.config.batch.font_version;
  // 16k12 sets its 12-dot kanji into a 16-row cell: the strike is 16 pixels.
  source.pixel_size = font.into_16_rows ? 16 : font.kanji_dots;
  // Without the header's line box, the glyph cell: bottom row two pixels below the baseline.
  const BdfBox cell = bdf_box(make_pattern(source.pixel_size, source.pixel_size));
  source.ascent = header_integer(bdf_header, "FONT_ASCENT").value_or(cell.height + cell.y_offset);
  source.descent = header_integer(bdf_header, "FONT_DESCENT").value_or(-cell.y_offset);
  source.made_at = made_at;
  source.glyphs.reserve(glyphs.size());
  for (const WrittenGlyph& glyph : glyphs) {
    const BdfBox box = bdf_box(glyph.pattern);
    source.glyphs.push_back({glyph.code, box.advance, box.x_offset, box.y_offset, glyph.pattern});
  }
  return source;
}

}  // namespace dotkiln
