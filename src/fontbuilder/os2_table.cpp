#include <algorithm>
#include <array>

#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {
namespace {

// Unicode blocks and their ulUnicodeRange bits, for the blocks a System
// Card's font draws from.
struct UnicodeBlock {
  std::uint32_t first;
  std::uint32_t last;
  int bit;
};
constexpr std::array<UnicodeBlock, 24> unicode_blocks = {{
    {0x0000, 0x007F, 0},   {0x0080, 0x00FF, 1},   {0x0370, 0x03FF, 7},   {0x0400, 0x04FF, 9},
    {0x2000, 0x206F, 31},  {0x20A0, 0x20CF, 33},  {0x2100, 0x214F, 35},  {0x2150, 0x218F, 36},
    {0x2190, 0x21FF, 37},  {0x2200, 0x22FF, 38},  {0x2300, 0x23FF, 39},  {0x2460, 0x24FF, 42},
    {0x2500, 0x257F, 43},  {0x2580, 0x259F, 44},  {0x25A0, 0x25FF, 45},  {0x2600, 0x26FF, 46},
    {0x3000, 0x303F, 48},  {0x3040, 0x309F, 49},  {0x30A0, 0x30FF, 50},  {0x4E00, 0x9FFF, 59},
    {0xE000, 0xF8FF, 60},  {0xF900, 0xFAFF, 61},  {0xFF00, 0xFFEF, 68},  {0x10000, 0x10FFFF, 57},
}};

// The ink top of the glyph for `code_point`, or `otherwise`.
int ink_top(const FontLayout& layout, std::uint32_t code_point, int otherwise) {
  const auto found = std::lower_bound(layout.character_map.begin(), layout.character_map.end(),
                                      std::make_pair(code_point, std::uint16_t{0}));
  if (found == layout.character_map.end() || found->first != code_point) return otherwise;
  const GlyphBox& box = layout.glyphs[found->second].box;
  return box.empty ? otherwise : box.y_max;
}

}  // namespace

// Version 4, regular weight and width, installable; typo and win metrics
// give the bitmap cell as the line, and USE_TYPO_METRICS says so.
std::string os2_table(const FontLayout& layout) {
  const FontSource& source = *layout.source;
  const int unit = layout.units_per_pixel;
  const int em = layout.units_per_em;
  std::array<std::uint32_t, 4> unicode_range{};
  bool japanese = false;
  for (const auto& entry : layout.character_map) {
    for (const UnicodeBlock& block : unicode_blocks) {
      if (entry.first < block.first || entry.first > block.last) continue;
      unicode_range[static_cast<std::size_t>(block.bit / 32)] |= 1u << (block.bit % 32);
      japanese = japanese || block.bit == 49 || block.bit == 50 || block.bit == 59;
    }
  }
  const std::uint32_t first_code = layout.character_map.empty() ? 0 : layout.character_map.front().first;
  const std::uint32_t last_code = layout.character_map.empty() ? 0 : layout.character_map.back().first;

  std::string out;
  put_u16(out, 4);
  put_i16(out, source.pixel_size * unit);  // xAvgCharWidth: the full-width advance
  put_u16(out, 400);                       // usWeightClass
  put_u16(out, 5);                         // usWidthClass: medium
  put_u16(out, 0);                         // fsType: installable
  put_i16(out, em * 13 / 20);              // subscript x and y size, x and y offset
  put_i16(out, em * 3 / 5);
  put_i16(out, 0);
  put_i16(out, em * 3 / 40);
  put_i16(out, em * 13 / 20);  // superscript
  put_i16(out, em * 3 / 5);
  put_i16(out, 0);
  put_i16(out, em * 7 / 20);
  put_i16(out, unit);                          // yStrikeoutSize: one pixel
  put_i16(out, source.ascent * unit * 2 / 5);  // yStrikeoutPosition
  put_i16(out, 0);                             // sFamilyClass
  out.append(10, '\0');                        // panose: any
  for (const std::uint32_t bits : unicode_range) put_u32(out, bits);
  out += "NONE";  // achVendID: no vendor
  put_u16(out, 0x0040 | 0x0080);  // fsSelection: REGULAR, USE_TYPO_METRICS
  put_u16(out, std::min<std::uint32_t>(first_code, 0xFFFF));
  put_u16(out, std::min<std::uint32_t>(last_code, 0xFFFF));
  put_i16(out, source.ascent * unit);   // sTypoAscender
  put_i16(out, -source.descent * unit); // sTypoDescender
  put_i16(out, 0);                      // sTypoLineGap
  put_u16(out, static_cast<unsigned>(source.ascent * unit));   // usWinAscent
  put_u16(out, static_cast<unsigned>(source.descent * unit));  // usWinDescent
  put_u32(out, ((unicode_range[0] & 1u) != 0 ? 1u : 0u) | (japanese ? 1u << 17 : 0u));  // Latin 1, JIS
  put_u32(out, 0);
  put_i16(out, ink_top(layout, 'x', 0));                         // sxHeight
  put_i16(out, ink_top(layout, 'H', source.ascent * unit));      // sCapHeight
  put_u16(out, 0);     // usDefaultChar
  put_u16(out, 0x20);  // usBreakChar
  put_u16(out, 0);     // usMaxContext: no layout features
  return out;
}

}  // namespace dotkiln
