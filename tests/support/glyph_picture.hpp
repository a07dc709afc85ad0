#pragma once
// Glyphs drawn in the tests as rows of text.
#include <cstdint>
#include <string>
#include <vector>

#include "output/glyph_pattern.hpp"

namespace dotkiln::testing {

// Rows from the top, '#' for ink and anything else blank.
inline GlyphPattern pattern_of(const std::vector<std::string>& rows) {
  GlyphPattern pattern;
  for (const std::string& row : rows) {
    std::vector<std::uint8_t> cells;
    for (const char cell : row) cells.push_back(cell == '#' ? 1 : 0);
    pattern.push_back(cells);
  }
  return pattern;
}

}  // namespace dotkiln::testing
