#include "fontbuilder/font_layout.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "fontbuilder/vertical_forms.hpp"

namespace dotkiln {
namespace {

GlyphBox box_of(const std::vector<Contour>& contours) {
  GlyphBox box;
  for (const Contour& contour : contours) {
    for (const OutlinePoint& point : contour) {
      if (box.empty) {
        box = {point.x, point.y, point.x, point.y, false};
        continue;
      }
      box.x_min = std::min(box.x_min, point.x);
      box.y_min = std::min(box.y_min, point.y);
      box.x_max = std::max(box.x_max, point.x);
      box.y_max = std::max(box.y_max, point.y);
    }
  }
  return box;
}

void add_to(GlyphBox& total, const GlyphBox& box) {
  if (box.empty) return;
  if (total.empty) {
    total = box;
    return;
  }
  total.x_min = std::min(total.x_min, box.x_min);
  total.y_min = std::min(total.y_min, box.y_min);
  total.x_max = std::max(total.x_max, box.x_max);
  total.y_max = std::max(total.y_max, box.y_max);
}

bool is_character(std::int32_t code_point) {
  return code_point >= 0 && code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
}

// The usual .notdef: a hollow box a pixel inside a half-width cell, from the
// baseline to two pixels below the ascent; three pixels a side at least.
FontGlyph notdef_box(const FontSource& source) {
  const int advance = source.pixel_size / 2;
  const int width = std::max(3, advance - 2);
  const int height = std::max(3, source.ascent - 2);
  FontGlyph box{0, advance, 1, 0, make_pattern(height, width)};
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      if (row == 0 || row == height - 1 || column == 0 || column == width - 1)
        box.pattern[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 1;
  return box;
}

}  // namespace

FontLayout lay_out_font(const FontSource& source) {
  if (source.pixel_size <= 0 || source.pixel_size > 255)
    throw std::invalid_argument("pixel size " + std::to_string(source.pixel_size) + " is not from 1 to 255");
  if (source.glyphs.size() > font_glyph_limit) throw std::invalid_argument("more glyphs than a font holds");
  FontLayout layout;
  layout.source = &source;
  layout.units_per_pixel = font_units_per_pixel;
  layout.units_per_em = font_units_per_pixel * source.pixel_size;
  const int unit = layout.units_per_pixel;

  std::map<std::string, int> names_used;
  const auto lay_out = [&](const FontGlyph& glyph, std::string name) {
    LaidOutGlyph laid;
    laid.source = &glyph;
    laid.advance = glyph.advance * unit;
    laid.name = std::move(name);
    // A second glyph of one code point gets a suffix: text tools read the
    // name before the period.
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + text.
    if (const int uses = names_used[laid.name]++; uses > 0) {
      laid.name += '.';
      laid.name += std::to_string(uses);
    }
    for (Contour contour : trace_pixel_outline(glyph.pattern)) {
      for (OutlinePoint& point : contour) point = {(point.x + glyph.x_offset) * unit, (point.y + glyph.y_offset) * unit};
      laid.contours.push_back(std::move(contour));
    }
    laid.box = box_of(laid.contours);
    add_to(layout.font_box, laid.box);
    layout.glyphs.push_back(std::move(laid));
  };

  layout.notdef = std::make_unique<const FontGlyph>(notdef_box(source));
  lay_out(*layout.notdef, ".notdef");
  std::map<std::uint32_t, std::uint16_t> first_glyph;
  for (const FontGlyph& glyph : source.glyphs) {
    const auto index = static_cast<std::uint16_t>(layout.glyphs.size());
    if (is_character(glyph.code_point)) first_glyph.emplace(static_cast<std::uint32_t>(glyph.code_point), index);
    lay_out(glyph, is_character(glyph.code_point) ? glyph_name(glyph.code_point) : "glyph" + std::to_string(index));
  }
  layout.character_map.assign(first_glyph.begin(), first_glyph.end());
  for (const auto& [code_point, index] : layout.character_map) {
    std::optional<FontGlyph> form = vertical_form(code_point, *layout.glyphs[index].source, source);
    if (!form) continue;
    if (layout.glyphs.size() > 0xFFFF) throw std::invalid_argument("more glyphs than a font holds");
    layout.vertical_substitutions.emplace_back(index, static_cast<std::uint16_t>(layout.glyphs.size()));
    layout.vertical_forms.push_back(std::make_unique<const FontGlyph>(std::move(*form)));
    lay_out(*layout.vertical_forms.back(), layout.glyphs[index].name + ".vert");
  }
  std::sort(layout.vertical_substitutions.begin(), layout.vertical_substitutions.end());
  return layout;
}

std::size_t long_horizontal_metrics(const FontLayout& layout) {
  std::size_t count = layout.glyphs.size();
  while (count > 1 && layout.glyphs[count - 2].advance == layout.glyphs[count - 1].advance) --count;
  return count;
}

}  // namespace dotkiln
