#include <algorithm>

#include "fontbuild/font_bytes.hpp"
#include "fontbuild/font_tables.hpp"

namespace dotkiln {
namespace {

// The strike's line metrics, in pixels (sbitLineMetrics).
struct LineMetrics {
  int width_max = 0;
  int origin_bearing_min = 0;   // minOriginSB
  int advance_bearing_min = 0;  // minAdvanceSB
  int above_baseline_max = 0;   // maxBeforeBL
  int below_baseline_min = 0;   // minAfterBL
};

int width_of(const GlyphPattern& pattern) {
  std::size_t width = 0;
  for (const auto& cells : pattern) width = std::max(width, cells.size());
  return static_cast<int>(width);
}

void put_line_metrics(std::string& out, const FontSource& source, const LineMetrics& metrics) {
  put_u8(out, static_cast<unsigned>(source.ascent));
  // Stored with its sign turned round. A negative byte is two's complement, so -2 goes out as
  // 0xFE.
  put_u8(out, static_cast<unsigned>(-source.descent));
  put_u8(out, static_cast<unsigned>(metrics.width_max));
  put_u8(out, 1);  // caretSlopeNumerator: upright
  put_u8(out, 0);
  put_u8(out, 0);  // caretOffset
  put_u8(out, static_cast<unsigned>(metrics.origin_bearing_min));
  put_u8(out, static_cast<unsigned>(metrics.advance_bearing_min));
  put_u8(out, static_cast<unsigned>(metrics.above_baseline_max));
  put_u8(out, static_cast<unsigned>(metrics.below_baseline_min));
  put_u16(out, 0);  // padding
}

}  // namespace

// EBDT image format 1 (small metrics, rows byte-aligned) and one EBLC index
// subtable of format 1 (an offset per glyph) for every glyph, .notdef's box first: the
// format pair FreeType and fontconfig read for bitmap-only fonts.
BitmapStrikeTables bitmap_strike_tables(const FontLayout& layout) {
  const FontSource& source = *layout.source;
  BitmapStrikeTables tables;
  put_u32(tables.ebdt, 0x00020000);
  std::vector<std::uint32_t> offsets;  // from the first image
  const std::size_t images_at = tables.ebdt.size();
  LineMetrics metrics;
  bool first = true;
  for (const LaidOutGlyph& glyph : layout.glyphs) {
    const FontGlyph& bitmap = *glyph.source;
    const int height = static_cast<int>(bitmap.pattern.size());
    const int width = width_of(bitmap.pattern);
    const int bearing_y = bitmap.y_offset + height;
    offsets.push_back(static_cast<std::uint32_t>(tables.ebdt.size() - images_at));
    put_u8(tables.ebdt, static_cast<unsigned>(height));
    put_u8(tables.ebdt, static_cast<unsigned>(width));
    put_u8(tables.ebdt, static_cast<unsigned>(bitmap.x_offset));
    put_u8(tables.ebdt, static_cast<unsigned>(bearing_y));
    put_u8(tables.ebdt, static_cast<unsigned>(bitmap.advance));
    for (const auto& cells : bitmap.pattern) {
      std::string row(static_cast<std::size_t>((width + 7) / 8), '\0');
      for (std::size_t column = 0; column < cells.size(); ++column)
        if (cells[column] != 0) row[column / 8] = static_cast<char>(row[column / 8] | (0x80 >> (column % 8)));
      tables.ebdt += row;
    }
    const int advance_bearing = bitmap.advance - bitmap.x_offset - width;
    metrics.width_max = std::max(metrics.width_max, width);
    metrics.origin_bearing_min = first ? bitmap.x_offset : std::min(metrics.origin_bearing_min, bitmap.x_offset);
    metrics.advance_bearing_min = first ? advance_bearing : std::min(metrics.advance_bearing_min, advance_bearing);
    metrics.above_baseline_max = first ? bearing_y : std::max(metrics.above_baseline_max, bearing_y);
    metrics.below_baseline_min = first ? bitmap.y_offset : std::min(metrics.below_baseline_min, bitmap.y_offset);
    first = false;
  }
  offsets.push_back(static_cast<std::uint32_t>(tables.ebdt.size() - images_at));

  const unsigned first_glyph = 0;
  const auto last_glyph = static_cast<unsigned>(layout.glyphs.size() - 1);
  const bool has_glyphs = last_glyph >= first_glyph;
  // Header, one size record (48 bytes), then the subtable array and the subtable.
  constexpr std::uint32_t array_at = 8 + 48;
  const std::uint32_t subtable_size = has_glyphs ? static_cast<std::uint32_t>(8 + 4 * offsets.size()) : 0;
  const std::uint32_t array_size = has_glyphs ? 8 : 0;
  std::string& eblc = tables.eblc;
  put_u32(eblc, 0x00020000);
  put_u32(eblc, 1);  // numSizes
  put_u32(eblc, array_at);
  put_u32(eblc, array_size + subtable_size);
  put_u32(eblc, has_glyphs ? 1 : 0);
  put_u32(eblc, 0);  // colorRef
  put_line_metrics(eblc, source, metrics);  // horizontal
  put_line_metrics(eblc, source, metrics);  // vertical: none of its own
  put_u16(eblc, has_glyphs ? first_glyph : 0);
  put_u16(eblc, has_glyphs ? last_glyph : 0);
  put_u8(eblc, static_cast<unsigned>(source.pixel_size));
  put_u8(eblc, static_cast<unsigned>(source.pixel_size));
  put_u8(eblc, 1);  // bitDepth
  put_u8(eblc, 1);  // flags: horizontal metrics
  if (!has_glyphs) return tables;
  put_u16(eblc, first_glyph);
  put_u16(eblc, last_glyph);
  put_u32(eblc, array_size);  // the subtable follows the array
  put_u16(eblc, 1);           // indexFormat
  put_u16(eblc, 1);           // imageFormat
  put_u32(eblc, static_cast<std::uint32_t>(images_at));
  for (const std::uint32_t offset : offsets) put_u32(eblc, offset);
  return tables;
}

}  // namespace dotkiln
