#include <algorithm>

#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {
namespace {

// Every glyph advances the cell's height down a column, from the cell's top.
int vertical_advance(const FontLayout& layout) {
  return (layout.source->ascent + layout.source->descent) * layout.units_per_pixel;
}

int top_bearing(const FontLayout& layout, const LaidOutGlyph& glyph) {
  return layout.source->ascent * layout.units_per_pixel - (glyph.box.empty ? 0 : glyph.box.y_max);
}

}  // namespace

std::string vhea_table(const FontLayout& layout) {
  const int advance = vertical_advance(layout);
  int top_bearing_min = 0;
  int bottom_bearing_min = 0;
  int extent_max = 0;
  bool first = true;
  for (const LaidOutGlyph& glyph : layout.glyphs) {
    if (glyph.box.empty) continue;
    const int top = top_bearing(layout, glyph);
    const int extent = top + glyph.box.y_max - glyph.box.y_min;
    top_bearing_min = first ? top : std::min(top_bearing_min, top);
    bottom_bearing_min = first ? advance - extent : std::min(bottom_bearing_min, advance - extent);
    extent_max = first ? extent : std::max(extent_max, extent);
    first = false;
  }
  std::string out;
  put_u32(out, 0x00010000);
  // Half the em either side of the column's centre line.
  put_i16(out, layout.units_per_em / 2);
  put_i16(out, -(layout.units_per_em / 2));
  put_i16(out, 0);  // lineGap
  put_u16(out, static_cast<unsigned>(advance));
  put_i16(out, top_bearing_min);
  put_i16(out, bottom_bearing_min);
  put_i16(out, extent_max);
  put_i16(out, 0);  // caretSlopeRise: a caret across the column
  put_i16(out, 1);
  put_i16(out, 0);  // caretOffset
  for (int reserved = 0; reserved < 4; ++reserved) put_i16(out, 0);
  put_i16(out, 0);  // metricDataFormat
  put_u16(out, 1);  // numOfLongVerMetrics: one advance serves all
  return out;
}

std::string vmtx_table(const FontLayout& layout) {
  std::string out;
  put_u16(out, static_cast<unsigned>(vertical_advance(layout)));
  for (const LaidOutGlyph& glyph : layout.glyphs) put_i16(out, top_bearing(layout, glyph));
  return out;
}

// One single substitution (format 2: the vertical form of each covered
// glyph), reached by the features vert and vrt2 under the default language
// of the scripts DFLT, hani and kana.
std::string gsub_table(const FontLayout& layout) {
  const auto& substitutions = layout.vertical_substitutions;
  constexpr const char* scripts[] = {"DFLT", "hani", "kana"};  // tag order
  constexpr const char* features[] = {"vert", "vrt2"};
  std::string script_list;
  put_u16(script_list, 3);
  constexpr unsigned script_table_size = 4 + 10;
  for (unsigned index = 0; index < 3; ++index) {
    script_list += scripts[index];
    put_u16(script_list, 2 + 3 * 6 + index * script_table_size);
  }
  for (unsigned index = 0; index < 3; ++index) {
    put_u16(script_list, 4);  // defaultLangSys, right after
    put_u16(script_list, 0);  // no other language
    put_u16(script_list, 0);  // lookupOrder
    put_u16(script_list, 0xFFFF);  // no required feature
    put_u16(script_list, 2);
    put_u16(script_list, 0);
    put_u16(script_list, 1);
  }
  std::string feature_list;
  put_u16(feature_list, 2);
  for (unsigned index = 0; index < 2; ++index) {
    feature_list += features[index];
    put_u16(feature_list, 2 + 2 * 6 + index * 6);
  }
  for (unsigned index = 0; index < 2; ++index) {
    put_u16(feature_list, 0);  // featureParams
    put_u16(feature_list, 1);
    put_u16(feature_list, 0);  // the one lookup
  }
  std::string lookup_list;
  put_u16(lookup_list, 1);
  put_u16(lookup_list, 4);
  put_u16(lookup_list, 1);  // lookupType: single substitution
  put_u16(lookup_list, 0);  // lookupFlag
  put_u16(lookup_list, 1);
  put_u16(lookup_list, 8);
  const auto count = static_cast<unsigned>(substitutions.size());
  put_u16(lookup_list, 2);  // substFormat
  put_u16(lookup_list, 6 + 2 * count);
  put_u16(lookup_list, count);
  for (const auto& substitution : substitutions) put_u16(lookup_list, substitution.second);
  put_u16(lookup_list, 1);  // coverage format 1: the glyphs, ascending
  put_u16(lookup_list, count);
  for (const auto& substitution : substitutions) put_u16(lookup_list, substitution.first);

  std::string out;
  put_u16(out, 1);
  put_u16(out, 0);
  put_u16(out, 10);
  put_u16(out, static_cast<unsigned>(10 + script_list.size()));
  put_u16(out, static_cast<unsigned>(10 + script_list.size() + feature_list.size()));
  return out + script_list + feature_list + lookup_list;
}

}  // namespace dotkiln
