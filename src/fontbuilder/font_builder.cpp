#include "fontbuilder/font_builder.hpp"

#include "fontbuilder/font_tables.hpp"

namespace dotkiln {
namespace {

// The tables both fonts share.
std::vector<FontTable> common_tables(const FontLayout& layout) {
  BitmapStrikeTables strike = bitmap_strike_tables(layout);
  return {{"EBDT", std::move(strike.ebdt)},        {"EBLC", std::move(strike.eblc)},
          {"OS/2", os2_table(layout)},             {"cmap", cmap_table(layout)},
          {"hhea", hhea_table(layout)},            {"hmtx", hmtx_table(layout)},
          {"name", name_table(*layout.source)},    {"post", post_table(layout)}};
}

}  // namespace

std::string build_truetype_font(const FontSource& source) {
  const FontLayout layout = lay_out_font(source);
  std::vector<FontTable> tables = common_tables(layout);
  GlyphOutlineTables outlines = glyph_outline_tables(layout);
  tables.push_back({"glyf", std::move(outlines.glyf)});
  tables.push_back({"loca", std::move(outlines.loca)});
  tables.push_back({"head", head_table(layout, true)});
  tables.push_back({"maxp", maxp_table(layout, true)});
  tables.push_back({"gasp", gasp_table(layout)});
  return sfnt_file(std::move(tables));
}

std::string build_bitmap_only_font(const FontSource& source) {
  const FontLayout layout = lay_out_font(source);
  std::vector<FontTable> tables = common_tables(layout);
  tables.push_back({"head", head_table(layout, false)});
  tables.push_back({"maxp", maxp_table(layout, false)});
  return sfnt_file(std::move(tables));
}

}  // namespace dotkiln
