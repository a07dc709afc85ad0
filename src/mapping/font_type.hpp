#pragma once
// The four font types and every fact that differs between them, in one table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mapping/run_files.hpp"

namespace dotkiln {

enum class FontType : int {
  font12 = 0,
  font16 = 1,
  font12a8 = 2,
  font16k12 = 3,
};

// How the ANK font of a type numbers its glyphs.
enum class AnkEncoding {
  ascii,       // ASCII codes
  full_width,  // Unicode full-width forms, mapped back to ASCII
};

struct FontTypeRow {
  FontType size;
  std::string_view option_value;  // as the command line names it: "12a8"
  std::string_view short_name;    // as names and file names show it: "12(a8)"
  std::string_view font_name;     // the font's full name before the version
  int ank_height;                // rows of an ANK cell
  int ank_width;             // cells of an ANK row
  int kanji_dots;                 // rows and cells of an image glyph record: 12 or 16
  int record_size;                // bytes of one image glyph record
  std::int64_t glyph_start_offset;  // image offset of the first glyph record
  bool into_16_rows;              // 12-row glyphs are set into a 16-row cell
  FileKey header;                 // the BDF header the type uses
  FileKey ank_font;               // the ANK BDF font the type uses
  AnkEncoding ank_encoding;
  int scalable_width_6;           // SWIDTH of a glyph 6 cells wide
  int scalable_width_8;           // SWIDTH of a glyph 8 cells wide
};

// The table, in the order of the enumeration.
extern const std::array<FontTypeRow, 4> font_types;

// The row whose option value equals `value` exactly, if any.
const FontTypeRow* find_font_type(std::string_view value);
// The row of a font type.
const FontTypeRow& font_type_row(FontType size);

// Image size that the twelve runs of a font type need.
std::int64_t image_size_needed(const FontTypeRow& font);

}  // namespace dotkiln
