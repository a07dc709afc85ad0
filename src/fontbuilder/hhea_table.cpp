#include <algorithm>

#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {

std::string hhea_table(const FontLayout& layout) {
  int advance_max = 0;
  int left_bearing_min = 0;
  int right_bearing_min = 0;
  int extent_max = 0;
  bool first = true;
  for (const LaidOutGlyph& glyph : layout.glyphs) {
    advance_max = std::max(advance_max, glyph.advance);
    if (glyph.box.empty) continue;
    const int right_bearing = glyph.advance - glyph.box.x_max;
    left_bearing_min = first ? glyph.box.x_min : std::min(left_bearing_min, glyph.box.x_min);
    right_bearing_min = first ? right_bearing : std::min(right_bearing_min, right_bearing);
    extent_max = first ? glyph.box.x_max : std::max(extent_max, glyph.box.x_max);
    first = false;
  }
  std::string out;
  put_u32(out, 0x00010000);
  // The line box is the bitmap cell, as in the BDF font.
  put_i16(out, layout.source->ascent * layout.units_per_pixel);
  put_i16(out, -layout.source->descent * layout.units_per_pixel);
  put_i16(out, 0);  // lineGap
  put_u16(out, static_cast<unsigned>(advance_max));
  put_i16(out, left_bearing_min);
  put_i16(out, right_bearing_min);
  put_i16(out, extent_max);
  put_i16(out, 1);  // caretSlopeRise: upright
  put_i16(out, 0);
  put_i16(out, 0);  // caretOffset
  for (int reserved = 0; reserved < 4; ++reserved) put_i16(out, 0);
  put_i16(out, 0);  // metricDataFormat
  put_u16(out, static_cast<unsigned>(long_horizontal_metrics(layout)));  // numberOfHMetrics
  return out;
}

}  // namespace dotkiln
