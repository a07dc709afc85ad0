#include "fontbuilder/font_builder.hpp"

#include "fontbuilder/font_tables.hpp"

namespace dotkiln {
namespace {

// The tables every font shares.
std::vector<FontTable> common_tables(const FontLayout& layout, bool glyph_names) {
  std::vector<FontTable> tables = {{"OS/2", os2_table(layout)},      {"cmap", cmap_table(layout)},
                                   {"hhea", hhea_table(layout)},      {"hmtx", hmtx_table(layout)},
                                   {"name", name_table(*layout.source)}, {"post", post_table(layout, glyph_names)},
                                   {"vhea", vhea_table(layout)},      {"vmtx", vmtx_table(layout)}};
  if (!layout.vertical_substitutions.empty()) tables.push_back({"GSUB", gsub_table(layout)});
  return tables;
}

void add_strike(const FontLayout& layout, std::vector<FontTable>& tables) {
  BitmapStrikeTables strike = bitmap_strike_tables(layout);
  tables.push_back({"EBDT", std::move(strike.ebdt)});
  tables.push_back({"EBLC", std::move(strike.eblc)});
}

std::string outline_font(const FontSource& source, bool with_strike) {
  const FontLayout layout = lay_out_font(source);
  std::vector<FontTable> tables = common_tables(layout, true);
  if (with_strike) add_strike(layout, tables);
  GlyphOutlineTables outlines = glyph_outline_tables(layout);
  tables.push_back({"glyf", std::move(outlines.glyf)});
  tables.push_back({"loca", std::move(outlines.loca)});
  tables.push_back({"head", head_table(layout, true)});
  tables.push_back({"maxp", maxp_table(layout, true)});
  tables.push_back({"gasp", gasp_table(layout)});
  return sfnt_file(std::move(tables));
}

}  // namespace

std::string build_truetype_font(const FontSource& source) { return outline_font(source, true); }

std::string build_web_font(const FontSource& source) { return outline_font(source, false); }

std::string build_bitmap_only_font(const FontSource& source) {
  const FontLayout layout = lay_out_font(source);
  std::vector<FontTable> tables = common_tables(layout, false);
  add_strike(layout, tables);
  tables.push_back({"head", head_table(layout, false)});
  tables.push_back({"maxp", maxp_table(layout, false)});
  return sfnt_file(std::move(tables));
}

}  // namespace dotkiln
