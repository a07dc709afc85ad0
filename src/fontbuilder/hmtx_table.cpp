#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {

// The left side bearing is the ink's left edge; the last glyphs of one
// advance (a card's kanji and the vertical forms) store only that.
std::string hmtx_table(const FontLayout& layout) {
  std::string out;
  const std::size_t long_metrics = long_horizontal_metrics(layout);
  for (std::size_t index = 0; index < layout.glyphs.size(); ++index) {
    const LaidOutGlyph& glyph = layout.glyphs[index];
    if (index < long_metrics) put_u16(out, static_cast<unsigned>(glyph.advance));
    put_i16(out, glyph.box.x_min);
  }
  return out;
}

}  // namespace dotkiln
