/*
 * Keeps the constants of the four font types as rows, finds a row by option text or by enumeration
 * value, and works out from it how large an image must be.
 */
#include "mapping/font_type.hpp"

namespace dotkiln {

// The records of the image: 3418 glyphs in the twelve runs.
static constexpr int image_glyph_count = 3418;

// Rows must stand in the order of FontType, since font_type_row uses its values as indexes.
const std::array<FontTypeRow, 4> font_types = {{
    {FontType::font12, "12", "12", "PC Engine 12dot", 12, 6, 12, 18, 0x30000, false, FileKey::bdf_header_12,
     FileKey::ank_font_6x12, AnkEncoding::ascii, 512, 1024},
    {FontType::font16, "16", "16", "PC Engine 16dot", 16, 8, 16, 32, 0x10000, false, FileKey::bdf_header_16,
     FileKey::ank_font_8x16, AnkEncoding::ascii, 1024, 512},
    {FontType::font12a8, "12a8", "12(a8)", "PC Engine 12dot (Ascii 8dot)", 12, 8, 12, 18, 0x30000, false,
     FileKey::bdf_header_12, FileKey::ank_font_8x12, AnkEncoding::full_width, 1024, 682},
    {FontType::font16k12, "16k12", "16(k12)", "PC Engine 16dot (Kanji 12dot)", 12, 8, 12, 18, 0x30000, true,
     FileKey::bdf_header_16, FileKey::ank_font_8x12, AnkEncoding::full_width, 1024, 512},
}};

const FontTypeRow* find_font_type(std::string_view value) {
  for (const FontTypeRow& row : font_types) {
    // Only option_value counts: "12a8" finds the third row, "12(a8)" finds none.
    if (value == row.option_value) return &row;
  }
  return nullptr;
}

const FontTypeRow& font_type_row(FontType size) { return font_types.at(static_cast<std::size_t>(size)); }

// The end of the last glyph record, computed in 64 bits: font12 needs 0x30000 + 3418 * 18 = 258132
// bytes.
std::int64_t image_size_needed(const FontTypeRow& font) {
  return font.glyph_start_offset + std::int64_t{image_glyph_count} * font.record_size;
}

}  // namespace dotkiln
