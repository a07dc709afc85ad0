#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {

// Up to the strike's size, grid-fitted without gray, so the pixels stay
// sharp; above it smoothed, where a pixel spans more than a device pixel.
std::string gasp_table(const FontLayout& layout) {
  std::string out;
  put_u16(out, 1);  // version
  put_u16(out, 2);
  put_u16(out, static_cast<unsigned>(layout.source->pixel_size));
  put_u16(out, 0x0001 | 0x0004);  // GRIDFIT, SYMMETRIC_GRIDFIT
  put_u16(out, 0xFFFF);
  put_u16(out, 0x000F);  // GRIDFIT, DOGRAY, SYMMETRIC_GRIDFIT, SYMMETRIC_SMOOTHING
  return out;
}

}  // namespace dotkiln
