#pragma once
// Placing the bitmap rows of an ANK BDF glyph into the font type's cell, and
// the limits a glyph must keep so that nothing lands outside the pattern.
#include <cstdint>
#include <string>
#include <vector>

#include "glyphs/ank_bdf_lines.hpp"
#include "output/glyph_pattern.hpp"

namespace dotkiln {

// The cell row of a glyph's top bitmap row. A glyph with bbx_y of 0 or more
// sits bbx_y + 1 rows above the bottom row, one with a negative bbx_y on the
// bottom row, and one that would begin above the cell at its top row.
// Negative when a glyph with a negative bbx_y is taller than the cell.
// `bbx_height` is never negative (its pattern has no sign).
std::int64_t ank_start_row(int ank_height, std::int64_t bbx_height, std::int64_t bbx_y);

// Why a glyph with box `bbx` and `row_count` bitmap rows would reach outside
// the cell of `ank_height` rows of `ank_width` cells; empty when it
// stays inside. A glyph without rows or with a bbx_width of 0 inks nothing
// and keeps no limits.
std::string broken_cell_limit(const BoundingBox& bbx, std::size_t row_count, int ank_height, int ank_width);

// The glyph drawn into a blank cell of `ank_height` rows of `ank_width`
// cells: row i of `rows` on cell row start + i, cells bbx_x to
// bbx_x + bbx_width - 1 from bits 7 down of the row value (bit 7 leftmost;
// from the ninth cell on blank). The glyph must keep the limits above.
GlyphPattern place_in_ank_cell(const BoundingBox& bbx, const std::vector<std::int32_t>& rows, int ank_height,
                               int ank_width);

// The 16-row cell of font16k12 from a 12-row, 8-cell pattern: two blank rows
// above and below, and cells 0 to 6 of each row carried over.
GlyphPattern set_into_k12_cell(const GlyphPattern& twelve_rows);

}  // namespace dotkiln
