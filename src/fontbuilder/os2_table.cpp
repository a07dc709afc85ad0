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

// The code pages a font serves, by the rule FontForge (the programs' route)
// uses: a code page is served when the font maps a character typical of it,
// some only together with ASCII (U+0020 to U+007D). U+2524 stands for the
// box-drawing characters of the MS-DOS code pages.
struct CodePageSign {
  int bit;
  std::array<char32_t, 3> characters;  // all must be mapped; 0 ends the list
  bool needs_ascii;
};
constexpr std::array<CodePageSign, 33> code_page_signs = {{
    {0, {U'\u00DE'}, true},  // Latin 1
    {1, {U'\u013D'}, true},  // Latin 2
    {58, {U'\u013D', U'\u2524'}, true},  // MS-DOS Latin 2
    {2, {U'\u0411'}, false},  // Cyrillic
    {57, {U'\u0411', U'\u0405', U'\u2524'}, false},  // IBM Cyrillic
    {49, {U'\u0411', U'\u255C', U'\u2524'}, false},  // MS-DOS Russian
    {3, {U'\u0386'}, false},  // Greek
    {48, {U'\u0386', U'\u2524', U'\u00BD'}, false},  // IBM Greek
    {60, {U'\u0386', U'\u2524', U'\u221A'}, false},  // Greek, former 437 G
    {4, {U'\u0130'}, true},  // Turkish
    {56, {U'\u0130', U'\u2524'}, true},  // IBM Turkish
    {5, {U'\u05D0'}, false},  // Hebrew
    {53, {U'\u05D0', U'\u2524', U'\u221A'}, false},  // MS-DOS Hebrew
    {6, {U'\u0631'}, false},  // Arabic
    {51, {U'\u0631', U'\u221A'}, false},  // MS-DOS Arabic
    {61, {U'\u0631', U'\u2524'}, false},  // Arabic, ASMO 708
    {7, {U'\u0157'}, true},  // Windows Baltic
    {59, {U'\u0157', U'\u2524'}, true},  // MS-DOS Baltic
    {8, {U'\u20AB'}, true},  // Vietnamese
    {16, {U'\u0E45'}, false},  // Thai
    {17, {U'\u30A8'}, false},  // JIS, Japan
    {18, {U'\u3105'}, false},  // Chinese, simplified
    {19, {U'\u3131'}, false},  // Korean, Wansung
    {20, {U'\u592E'}, false},  // Chinese, traditional
    {21, {U'\uACF4'}, false},  // Korean, Johab
    {29, {U'\u2030', U'\u2211'}, true},  // Macintosh
    {30, {U'\u2665'}, true},  // OEM
    {54, {U'\u00FE', U'\u2524'}, true},  // MS-DOS Icelandic
    {62, {U'\u255A'}, true},  // WE, Latin 1
    {63, {U'\u255A'}, true},  // US
    {50, {U'\u00C5', U'\u2524', U'\u221A'}, true},  // MS-DOS Nordic
    {52, {U'\u00E9', U'\u2524', U'\u221A'}, true},  // MS-DOS Canadian French
    {55, {U'\u00F5', U'\u2524', U'\u221A'}, true},  // MS-DOS Portuguese
}};

bool maps(const FontLayout& layout, std::uint32_t code_point) {
  const auto found = std::lower_bound(layout.character_map.begin(), layout.character_map.end(),
                                      std::make_pair(code_point, std::uint16_t{0}));
  return found != layout.character_map.end() && found->first == code_point;
}

std::array<std::uint32_t, 2> code_page_range(const FontLayout& layout) {
  bool ascii = true;
  for (std::uint32_t code_point = 0x20; code_point < 0x7E && ascii; ++code_point) ascii = maps(layout, code_point);
  std::array<std::uint32_t, 2> range{};
  for (const CodePageSign& sign : code_page_signs) {
    bool served = ascii || !sign.needs_ascii;
    for (const char32_t character : sign.characters) served = served && (character == 0 || maps(layout, character));
    if (served) range[static_cast<std::size_t>(sign.bit / 32)] |= 1u << (sign.bit % 32);
  }
  return range;
}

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
  for (const auto& entry : layout.character_map) {
    for (const UnicodeBlock& block : unicode_blocks) {
      if (entry.first < block.first || entry.first > block.last) continue;
      unicode_range[static_cast<std::size_t>(block.bit / 32)] |= 1u << (block.bit % 32);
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
  for (const std::uint32_t bits : code_page_range(layout)) put_u32(out, bits);
  put_i16(out, ink_top(layout, 'x', 0));                         // sxHeight
  put_i16(out, ink_top(layout, 'H', source.ascent * unit));      // sCapHeight
  put_u16(out, 0);     // usDefaultChar
  put_u16(out, 0x20);  // usBreakChar
  put_u16(out, 0);     // usMaxContext: no layout features
  return out;
}

}  // namespace dotkiln
