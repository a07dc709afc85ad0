#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {
namespace {

// Flags of a simple glyph's point.
constexpr unsigned on_curve = 0x01;
constexpr unsigned x_short = 0x02;
constexpr unsigned y_short = 0x04;
constexpr unsigned x_same_or_positive = 0x10;
constexpr unsigned y_same_or_positive = 0x20;

// One coordinate's step: nothing when unchanged, a byte and a sign flag when
// short, else a word.
void put_step(int step, unsigned short_flag, unsigned same_flag, unsigned& flags, std::string& out) {
  if (step == 0) {
    flags |= same_flag;
  } else if (step >= -255 && step <= 255) {
    flags |= short_flag;
    if (step > 0) flags |= same_flag;
    put_u8(out, static_cast<unsigned>(step < 0 ? -step : step));
  } else {
    put_i16(out, step);
  }
}

std::string simple_glyph(const LaidOutGlyph& glyph) {
  std::string out;
  if (glyph.contours.empty()) return out;
  put_i16(out, static_cast<int>(glyph.contours.size()));
  put_i16(out, glyph.box.x_min);
  put_i16(out, glyph.box.y_min);
  put_i16(out, glyph.box.x_max);
  put_i16(out, glyph.box.y_max);
  unsigned last_point = 0;
  for (const Contour& contour : glyph.contours) {
    last_point += static_cast<unsigned>(contour.size());
    put_u16(out, last_point - 1);
  }
  put_u16(out, 0);  // no instructions
  std::string flags;
  std::string xs;
  std::string ys;
  OutlinePoint previous;
  for (const Contour& contour : glyph.contours) {
    for (const OutlinePoint& point : contour) {
      unsigned point_flags = on_curve;
      put_step(point.x - previous.x, x_short, x_same_or_positive, point_flags, xs);
      put_step(point.y - previous.y, y_short, y_same_or_positive, point_flags, ys);
      put_u8(flags, point_flags);
      previous = point;
    }
  }
  out += flags + xs + ys;
  out.append((4 - out.size() % 4) % 4, '\0');
  return out;
}

}  // namespace

GlyphOutlineTables glyph_outline_tables(const FontLayout& layout) {
  GlyphOutlineTables tables;
  put_u32(tables.loca, 0);
  for (const LaidOutGlyph& glyph : layout.glyphs) {
    tables.glyf += simple_glyph(glyph);
    put_u32(tables.loca, static_cast<std::uint32_t>(tables.glyf.size()));
  }
  return tables;
}

}  // namespace dotkiln
