#include <algorithm>

#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {

std::string maxp_table(const FontLayout& layout, bool outlines) {
  std::string out;
  put_u32(out, outlines ? 0x00010000 : 0x00005000);
  put_u16(out, static_cast<unsigned>(layout.glyphs.size()));
  if (!outlines) return out;
  std::size_t points_max = 0;
  std::size_t contours_max = 0;
  for (const LaidOutGlyph& glyph : layout.glyphs) {
    std::size_t points = 0;
    for (const Contour& contour : glyph.contours) points += contour.size();
    points_max = std::max(points_max, points);
    contours_max = std::max(contours_max, glyph.contours.size());
  }
  put_u16(out, static_cast<unsigned>(points_max));
  put_u16(out, static_cast<unsigned>(contours_max));
  put_u16(out, 0);  // maxCompositePoints
  put_u16(out, 0);  // maxCompositeContours
  put_u16(out, 2);  // maxZones
  for (int unused = 0; unused < 8; ++unused) put_u16(out, 0);  // no instructions, no components
  return out;
}

}  // namespace dotkiln
