/*
 * Tests for the maps that lead from a Unicode code point to an ASCII code, chosen by the encoding
 * in a font type's row. Two font types use ASCII code points as keys and two use full-width forms,
 * but both kinds must cover the same 95 printable codes.
 */
#include <gtest/gtest.h>

#include <set>

#include "mapping/code_maps.hpp"
#include "mapping/font_type.hpp"

namespace dotkiln {
namespace {

CodeMap ank_map_for(FontType type) { return ank_code_map(font_type_row(type).ank_encoding); }

// Every map gives each printable ASCII code exactly once.
void expect_printable_ascii_once(const CodeMap& map) {
  // Keys are unique but values need not be, so a multiset keeps repeats visible. With 95 entries
  // and each of the 95 codes found once, there is no room for a stray value.
  std::multiset<std::uint32_t> values;
  for (const auto& [key, value] : map) values.insert(value);
  EXPECT_EQ(map.size(), 95u);
  for (std::uint32_t ascii = 0x20; ascii <= 0x7E; ++ascii) EXPECT_EQ(values.count(ascii), 1u) << ascii;
}

TEST(AnkMapping, AsciiFontTypesTakeTheAsciiCodesAsTheyAre) {
  for (FontType type : {FontType::font12, FontType::font16}) {
    const CodeMap map = ank_map_for(type);
    expect_printable_ascii_once(map);
    for (std::uint32_t code = 0x20; code <= 0x7E; ++code) EXPECT_EQ(map.at(code), code);
    // 31 and 127 lie just outside the printable range on either side.
    for (std::uint32_t skipped : {31u, 127u, 160u, 0x3000u, 0xFF21u}) EXPECT_FALSE(map.contains(skipped)) << skipped;
  }
}

TEST(AnkMapping, FullWidthFontTypesTakeTheFullWidthForms) {
  for (FontType type : {FontType::font12a8, FontType::font16k12}) {
    const CodeMap map = ank_map_for(type);
    expect_printable_ascii_once(map);
    // The space does not follow the rule of the FFxx keys, which lie 0xFEE0 above their ASCII
    // code, as in 0xFF21 - 0xFEE0 = 0x41.
    EXPECT_EQ(map.at(0x3000), 0x20u);
    EXPECT_EQ(map.at(0xFF01), 0x21u);
    EXPECT_EQ(map.at(0x201D), 0x22u);
    EXPECT_EQ(map.at(0xFF03), 0x23u);
    EXPECT_EQ(map.at(0xFF06), 0x26u);
    EXPECT_EQ(map.at(0x2019), 0x27u);
    EXPECT_EQ(map.at(0xFF08), 0x28u);
    EXPECT_EQ(map.at(0xFF21), 0x41u);
    EXPECT_EQ(map.at(0xFF5E), 0x7Eu);
    // The full-width quote and apostrophe, and ASCII itself, are no keys.
    for (std::uint32_t skipped : {0xFF02u, 0xFF07u, 0xFF5Fu, 0x20u, 0x41u, 0x7Eu}) {
      EXPECT_FALSE(map.contains(skipped)) << std::hex << skipped;
    }
  }
}

}  // namespace
}  // namespace dotkiln
