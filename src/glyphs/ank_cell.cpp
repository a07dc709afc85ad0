/*
 * Checks whether a BDF glyph fits its cell, then draws it there. Drawing indexes the pattern
 * without bounds checks, so broken_cell_limit must have returned empty for the same box and cell
 * size first. Both take the top row from ank_start_row and so agree on placement.
 */
#include "glyphs/ank_cell.hpp"

namespace dotkiln {

std::int64_t ank_start_row(int ank_height, std::int64_t bbx_height, std::int64_t bbx_y) {
  // y = ank_height - bbx_height - bbx_y - 1, tested without forming it, so
  // that saturated BBX numbers cannot overflow.
  const std::int64_t above_box = ank_height - 1 - bbx_height;
  if (above_box < bbx_y) return 0;                 // y below 0
  // In a 16-row cell a 12-row box starts at row 4 with bbx_y -2, but at row 3 with bbx_y 0.
  if (bbx_y < 0) return ank_height - bbx_height;  // y + bbx_height reaches ank_height
  return above_box - bbx_y;
}

std::string broken_cell_limit(const BoundingBox& bbx, std::size_t row_count, int ank_height, int ank_width) {
  if (row_count == 0 || bbx.bbx_width <= 0) return {};
  if (bbx.bbx_x < 0) return "its BBX x offset " + std::to_string(bbx.bbx_x) + " lies left of the cell";
  // bbx_x is at least 0 here, so this subtraction cannot overflow, while adding a saturated offset
  // and width could.
  if (bbx.bbx_width > ank_width - bbx.bbx_x) {
    return "its BBX x offset " + std::to_string(bbx.bbx_x) + " and width " + std::to_string(bbx.bbx_width) +
           " reach past the cell width of " + std::to_string(ank_width);
  }
  const std::int64_t start = ank_start_row(ank_height, bbx.bbx_height, bbx.bbx_y);
  if (start < 0) {
    return "its BBX height " + std::to_string(bbx.bbx_height) + " with a negative y offset exceeds the cell height of " +
           std::to_string(ank_height);
  }
  // The start lies between 0 and ank_height, so the cast never sees a negative number. The rows
  // are counted apart from bbx_height, as drawing follows the rows present.
  if (row_count > static_cast<std::size_t>(ank_height - start)) {
    return "its " + std::to_string(row_count) + " bitmap rows from cell row " + std::to_string(start) +
           " run past the cell height of " + std::to_string(ank_height);
  }
  return {};
}

GlyphPattern place_in_ank_cell(const BoundingBox& bbx, const std::vector<std::int32_t>& rows, int ank_height,
                               int ank_width) {
  GlyphPattern pattern = make_pattern(ank_height, ank_width);
  if (rows.empty() || bbx.bbx_width <= 0) return pattern;
  auto y = static_cast<std::size_t>(ank_start_row(ank_height, bbx.bbx_height, bbx.bbx_y));
  for (std::int32_t value : rows) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Shifted right once per cell, the mask is zero after eight, which blanks further cells; a row
    // value of 0xA0 inks the first and third cells of the box.
    std::uint32_t mask = 0x80;
    for (std::int64_t x = 0; x < bbx.bbx_width; ++x) {
      pattern[y][static_cast<std::size_t>(bbx.bbx_x + x)] = (bits & mask) != 0 ? 1 : 0;
      mask >>= 1;
    }
    ++y;
  }
  return pattern;
}

GlyphPattern set_into_k12_cell(const GlyphPattern& twelve_rows) {
  GlyphPattern cell = make_pattern(16, 8);
  // Both bounds on i are needed: the target stops at row 13, and a shorter source is not read past
  // its end.
  for (std::size_t i = 0; i < 12 && i < twelve_rows.size(); ++i) {
    // Only cells 0 to 6 are carried: cell 7 stays blank whatever the glyph holds there.
    for (std::size_t x = 0; x < 7 && x < twelve_rows[i].size(); ++x) cell[i + 2][x] = twelve_rows[i][x];
  }
  return cell;
}

}  // namespace dotkiln
