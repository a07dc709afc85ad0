#pragma once
#include <cstdint>
#include <vector>

namespace dotkiln {

// One glyph bitmap: rows from the top, cells from the left, 0 blank or 1 ink.
using GlyphPattern = std::vector<std::vector<std::uint8_t>>;

inline GlyphPattern make_pattern(int rows, int cells) {
  return GlyphPattern(static_cast<std::size_t>(rows), std::vector<std::uint8_t>(static_cast<std::size_t>(cells), 0));
}

}  // namespace dotkiln
