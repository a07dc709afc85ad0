// The pixel outline tracer: which contours, in which order, point by point.
#include "fontbuilder/pixel_outline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/glyph_picture.hpp"

namespace dotkiln {
namespace {

using testing::pattern_of;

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

// How often the contours wind clockwise around the centre of pixel (x, y):
// rays to the right crossing the vertical edges, down +1, up -1.
int winding_at(const std::vector<Contour>& contours, int x, int y) {
  const double centre_x = x + 0.5;
  const double centre_y = y + 0.5;
  int winding = 0;
  for (const Contour& contour : contours) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const OutlinePoint from = contour[i];
      const OutlinePoint to = contour[(i + 1) % contour.size()];
      if (from.x != to.x || from.x < centre_x) continue;
      if (std::min(from.y, to.y) < centre_y && centre_y < std::max(from.y, to.y)) winding += to.y < from.y ? 1 : -1;
    }
  }
  return winding;
}

// Any pattern: the contours cover each ink pixel exactly once and no blank
// one (so none overlap and every hole turns the other way), each turns at
// every point, and none passes a point twice.
TEST(PixelOutline, AnyPatternIsCoveredOnceByContoursThatTurnAtEveryPoint) {
  std::uint32_t state = 2024;
  for (int round = 0; round < 300; ++round) {
    GlyphPattern pattern = make_pattern(7, 6);
    for (auto& cells : pattern) {
      for (auto& cell : cells) {
        state = state * 1103515245u + 12345u;
        cell = ((state >> 16) % 100) < 55 ? 1 : 0;
      }
    }
    const std::vector<Contour> contours = trace_pixel_outline(pattern);
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < 6; ++column) {
        ASSERT_EQ(winding_at(contours, column, 6 - row), pattern[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
            << "round " << round << ", row " << row << ", column " << column;
      }
    }
    for (const Contour& contour : contours) {
      for (std::size_t i = 0; i < contour.size(); ++i) {
        const OutlinePoint before = contour[(i + contour.size() - 1) % contour.size()];
        const OutlinePoint here = contour[i];
        const OutlinePoint after = contour[(i + 1) % contour.size()];
        ASSERT_TRUE((before.x == here.x) != (here.x == after.x)) << "round " << round << ": no turn at a point";
        ASSERT_EQ(std::count(contour.begin(), contour.end(), here), 1) << "round " << round << ": a point twice";
      }
    }
  }
}

}  // namespace
}  // namespace dotkiln
