#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {

// A metric for every glyph: the left side bearing is the ink's left edge.
std::string hmtx_table(const FontLayout& layout) {
  std::string out;
  for (const LaidOutGlyph& glyph : layout.glyphs) {
    put_u16(out, static_cast<unsigned>(glyph.advance));
    put_i16(out, glyph.box.x_min);
  }
  return out;
}

}  // namespace dotkiln
