#pragma once
#include <map>
#include <optional>
#include <string>

namespace dotkiln {

enum FontSize : int {
  font12 = 0,
  font16 = 1,
  font12a8 = 2,
  font16k12 = 3,
};

extern const std::map<FontSize, std::string> font_size_name_mapping;

// The short name of a font type: "12", "16", "12(a8)" or "16(k12)".
std::string String(FontSize size);

// One row of the font-type table.
struct FontTypeRow {
  const char* option_value;
  FontSize size;
  int font_height;
  int font_width_ank;
  const char* font_name;
};

// The row whose option value equals `value` exactly, if any.
std::optional<FontTypeRow> find_font_type(const std::string& value);

}  // namespace dotkiln
