#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {

// Format 2 with every glyph's name, so text copied out of a document keeps
// its characters. .notdef is the standard name 0; the rest are stored.
// Without names, format 3: a bitmap-only font has no outlines a document
// embeds, and clients name its glyphs from the cmap.
std::string post_table(const FontLayout& layout, bool with_names) {
  const int unit = layout.units_per_pixel;
  std::string out;
  put_u32(out, with_names ? 0x00020000 : 0x00030000);
  put_u32(out, 0);        // italicAngle
  put_i16(out, -unit);    // underlinePosition: the pixel row below the baseline
  put_i16(out, unit);     // underlineThickness: one pixel
  put_u32(out, 0);        // isFixedPitch: half and full widths
  for (int memory = 0; memory < 4; ++memory) put_u32(out, 0);
  if (!with_names) return out;
  put_u16(out, static_cast<unsigned>(layout.glyphs.size()));
  std::string names;
  unsigned stored = 0;
  for (const LaidOutGlyph& glyph : layout.glyphs) {
    if (glyph.name == ".notdef") {
      put_u16(out, 0);
      continue;
    }
    put_u16(out, 258 + stored++);
    put_u8(names, static_cast<unsigned>(glyph.name.size()));
    names += glyph.name;
  }
  return out + names;
}

}  // namespace dotkiln
