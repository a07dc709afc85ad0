/*
 * Answers font-type lookups from two constant tables, one from size to short name, one from option
 * spelling to metrics.
 */
#include "cmd/font_type.hpp"

#include <array>

namespace dotkiln {

const std::map<FontSize, std::string> font_size_name_mapping = {
    {font12, "12"},
    {font16, "16"},
    {font12a8, "12(a8)"},
    {font16k12, "16(k12)"},
};

std::string String(FontSize size) {
  auto it = font_size_name_mapping.find(size);
  // A number outside the enum, such as 7, comes back as "7".
  return it == font_size_name_mapping.end() ? std::to_string(static_cast<int>(size)) : it->second;
}

static constexpr std::array<FontTypeRow, 4> font_type_table = {{
    {"12", font12, 12, 6, "PC Engine 12dot"},
    {"16", font16, 16, 8, "PC Engine 16dot"},
    {"12a8", font12a8, 12, 8, "PC Engine 12dot (Ascii 8dot)"},
    {"16k12", font16k12, 12, 8, "PC Engine 16dot (Kanji 12dot)"},
}};

// The spellings differ between the tables: "12a8" finds a row, while "12(a8)", which String gives,
// yields nullopt.
std::optional<FontTypeRow> find_font_type(const std::string& value) {
  for (const FontTypeRow& row : font_type_table) {
    if (value == row.option_value) return row;
  }
  return std::nullopt;
}

}  // namespace dotkiln
