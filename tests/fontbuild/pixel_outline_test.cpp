// The pixel outline tracer: which contours, in which order, point by point.
#include "fontbuild/pixel_outline.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dotkiln {
namespace {

// Rows from the top, '#' for ink.
GlyphPattern pattern_of(const std::vector<std::string>& rows) {
  GlyphPattern pattern;
  for (const std::string& row : rows) {
    std::vector<std::uint8_t> cells;
    for (const char cell : row) cells.push_back(cell == '#' ? 1 : 0);
    pattern.push_back(cells);
  }
  return pattern;
}

struct TraceCase {
  const char* what;
  std::vector<std::string> rows;
  std::vector<Contour> contours;  // x right, y up from the bitmap's bottom edge
};

TEST(PixelOutline, TracesEachEdgeAndHoleAsItsOwnContour) {
  const std::vector<std::string> full_cell(16, std::string(16, '#'));
  const std::vector<TraceCase> cases = {
      {"empty", {}, {}},
      {"blank cell", {"..", ".."}, {}},
      {"single pixel", {"#"}, {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}}},
      {"single pixel with blank around", {"...", ".#.", "..."}, {{{1, 2}, {2, 2}, {2, 1}, {1, 1}}}},
      {"full cell, no point between its corners", full_cell, {{{0, 16}, {16, 16}, {16, 0}, {0, 0}}}},
      {"L", {"#.", "##"}, {{{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}}},
      {"ring: outer clockwise, hole counter-clockwise",
       {"###", "#.#", "###"},
       {{{0, 3}, {3, 3}, {3, 0}, {0, 0}}, {{1, 2}, {1, 1}, {2, 1}, {2, 2}}}},
      {"ink meeting at a corner: apart, sharing the corner",
       {"#.", ".#"},
       {{{0, 2}, {1, 2}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 0}, {1, 0}}}},
      {"ink meeting at the other corner",
       {".#", "#."},
       {{{1, 2}, {2, 2}, {2, 1}, {1, 1}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}}},
      {"notch open at one corner: a hole touching the outer contour there",
       {"###", "#.#", "##."},
       {{{0, 3}, {3, 3}, {3, 1}, {2, 1}, {2, 0}, {0, 0}}, {{1, 2}, {1, 1}, {2, 1}, {2, 2}}}},
      {"blank meeting at a corner inside the ink: two holes",
       {"####", "#.##", "##.#", "####"},
       {{{0, 4}, {4, 4}, {4, 0}, {0, 0}}, {{1, 3}, {1, 2}, {2, 2}, {2, 3}}, {{2, 2}, {2, 1}, {3, 1}, {3, 2}}}},
      {"two strokes, top one first",
       {"##.", "...", ".##"},
       {{{0, 3}, {2, 3}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 0}, {1, 0}}}},
  };
  for (const TraceCase& test : cases) {
    EXPECT_EQ(trace_pixel_outline(pattern_of(test.rows)), test.contours) << test.what;
  }
}

}  // namespace
}  // namespace dotkiln
