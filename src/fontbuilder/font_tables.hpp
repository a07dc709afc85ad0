#pragma once
// One function per OpenType table, each returning the table's bytes.
#include <string>
#include <vector>

#include "fontbuilder/font_layout.hpp"

namespace dotkiln {

struct FontTable {
  std::string tag;  // four characters
  std::string bytes;
};

// head with checkSumAdjustment zero (sfnt_file sets it). `long_offsets`
// tells loca's format.
std::string head_table(const FontLayout& layout, bool long_offsets);
std::string hhea_table(const FontLayout& layout);
// Version 1.0 with the outline counts, or 0.5 for a font without outlines.
std::string maxp_table(const FontLayout& layout, bool outlines);
std::string os2_table(const FontLayout& layout);
std::string hmtx_table(const FontLayout& layout);
std::string cmap_table(const FontLayout& layout);
// With the glyphs' names (format 2) or without (format 3).
std::string post_table(const FontLayout& layout, bool with_names);
std::string name_table(const FontSource& source);
std::string gasp_table(const FontLayout& layout);
// Vertical metrics: every glyph advances the cell's height, its origin the
// cell's top. GSUB: the vertical forms through vert and vrt2 (the font
// needs at least one).
std::string vhea_table(const FontLayout& layout);
std::string vmtx_table(const FontLayout& layout);
std::string gsub_table(const FontLayout& layout);

struct GlyphOutlineTables {
  std::string glyf;
  std::string loca;  // long offsets
};
GlyphOutlineTables glyph_outline_tables(const FontLayout& layout);

struct BitmapStrikeTables {
  std::string ebdt;
  std::string eblc;
};
// One strike at the source's pixel size: every glyph's bitmap as it stands
// (the BDF's; .notdef's box).
BitmapStrikeTables bitmap_strike_tables(const FontLayout& layout);

// The font file: table directory, tables in tag order padded to four bytes,
// their checksums, and head's checkSumAdjustment.
std::string sfnt_file(std::vector<FontTable> tables);

}  // namespace dotkiln
