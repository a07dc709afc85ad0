#pragma once
// The inked pixels of a glyph bitmap as the outline of the union of their
// squares: what a TrueType outline of a pixel font draws.
#include <vector>

#include "output/glyph_pattern.hpp"

namespace dotkiln {

// A corner of the pixel grid: x from the bitmap's left edge, y up from its
// bottom edge, in pixels.
struct OutlinePoint {
  int x = 0;
  int y = 0;
  bool operator==(const OutlinePoint&) const = default;
};
using Contour = std::vector<OutlinePoint>;

// One contour for each outer edge (clockwise, y up) and each hole
// (counter-clockwise), corners only: no two points in a row on one line.
// Each contour starts at its top-left corner; contours come in the order of
// those corners, top row first, left to right. Ink pixels that meet only at a
// corner are apart: each gets its own contour, and the two share that corner
// point. Blank pixels that meet only at a corner inside the ink are apart
// too: each is a hole of its own. So every contour is a simple polygon, and
// contours meet at most at single corner points, never along an edge. An
// empty pattern has no contour.
std::vector<Contour> trace_pixel_outline(const GlyphPattern& pattern);

}  // namespace dotkiln
