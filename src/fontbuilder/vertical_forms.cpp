#include "fontbuilder/vertical_forms.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "fontbuilder/vertical_orientation.hpp"

namespace dotkiln {
namespace {

struct Cell {
  int row = 0;  // from the cell's top
  int column = 0;
};

// Punctuation that vertical text sets in the top-right corner.
bool is_corner_punctuation(std::uint32_t code_point) {
  return code_point == 0x3001 || code_point == 0x3002 || code_point == 0xFF0C || code_point == 0xFF0E;
}

}  // namespace

int small_letter_shift(int pixel_size) { return pixel_size / 8; }

std::optional<FontGlyph> vertical_form(std::uint32_t code_point, const FontGlyph& glyph, const FontSource& source) {
  const VerticalOrientation orientation = vertical_orientation(code_point);
  const bool corner = is_corner_punctuation(code_point);
  if (orientation != VerticalOrientation::turned && orientation != VerticalOrientation::small_letter && !corner)
    return std::nullopt;
  const int width = glyph.advance;
  const int height = source.ascent + source.descent;
  if (width <= 0 || height <= 0) return std::nullopt;
  std::vector<Cell> ink;
  const int top = source.ascent - (glyph.y_offset + static_cast<int>(glyph.pattern.size()));
  for (std::size_t row = 0; row < glyph.pattern.size(); ++row) {
    for (std::size_t column = 0; column < glyph.pattern[row].size(); ++column) {
      if (glyph.pattern[row][column] == 0) continue;
      const Cell cell{top + static_cast<int>(row), glyph.x_offset + static_cast<int>(column)};
      if (cell.row < 0 || cell.row >= height || cell.column < 0 || cell.column >= width) return std::nullopt;
      ink.push_back(cell);
    }
  }
  if (ink.empty()) return std::nullopt;
  int row_min = height;
  int row_max = -1;
  int column_min = width;
  int column_max = -1;
  for (const Cell& cell : ink) {
    row_min = std::min(row_min, cell.row);
    row_max = std::max(row_max, cell.row);
    column_min = std::min(column_min, cell.column);
    column_max = std::max(column_max, cell.column);
  }
  if (orientation == VerticalOrientation::turned) {
    if (width != height) return std::nullopt;
    for (Cell& cell : ink) cell = {cell.column, height - 1 - cell.row};
  } else {
    int down = 0;
    int right = 0;
    if (corner) {
      down = (height - 1 - row_max) - row_min;
      right = (width - 1 - column_min) - column_max;
    } else {
      const int shift = small_letter_shift(source.pixel_size);
      down = -std::min(shift, row_min);
      right = std::min(shift, width - 1 - column_max);
    }
    for (Cell& cell : ink) cell = {cell.row + down, cell.column + right};
  }
  FontGlyph form{static_cast<std::int32_t>(code_point), width, 0, -source.descent, make_pattern(height, width)};
  for (const Cell& cell : ink)
    form.pattern[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)] = 1;
  return form;
}

}  // namespace dotkiln
