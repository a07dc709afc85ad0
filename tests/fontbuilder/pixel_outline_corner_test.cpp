// The tracer at corners where ink pixels meet only diagonally: each pixel
// keeps its own contour, and contours touch at single points, never along an
// edge. A walk that took the other way out of such a corner still covers the
// same pixels, so only the contours themselves show it.
#include "fontbuilder/pixel_outline.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <tuple>
#include <vector>

#include "support/glyph_picture.hpp"

namespace dotkiln {
namespace {

using testing::pattern_of;

TEST(PixelOutlineCorners, PixelsMeetingOnlyAtCornersAreContoursOfTheirOwn) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Contour> contours;  // x right, y up from the bitmap's bottom edge
  } cases[] = {
      {"four pixels around a blank one: two ways out of each inner corner",
       {".#.", "#.#", ".#."},
       {{{1, 3}, {2, 3}, {2, 2}, {1, 2}},
        {{0, 2}, {1, 2}, {1, 1}, {0, 1}},
        {{2, 2}, {3, 2}, {3, 1}, {2, 1}},
        {{1, 1}, {2, 1}, {2, 0}, {1, 0}}}},
      {"a cross of five pixels meeting at the centre's corners",
       {"#.#", ".#.", "#.#"},
       {{{0, 3}, {1, 3}, {1, 2}, {0, 2}},
        {{2, 3}, {3, 3}, {3, 2}, {2, 2}},
        {{1, 2}, {2, 2}, {2, 1}, {1, 1}},
        {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
        {{2, 1}, {3, 1}, {3, 0}, {2, 0}}}},
      {"a ring of four strokes meeting at the corners",
       {".##.", "#..#", "#..#", ".##."},
       {{{1, 4}, {3, 4}, {3, 3}, {1, 3}},
        {{0, 3}, {1, 3}, {1, 1}, {0, 1}},
        {{3, 3}, {4, 3}, {4, 1}, {3, 1}},
        {{1, 1}, {3, 1}, {3, 0}, {1, 0}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(trace_pixel_outline(pattern_of(c.rows)), c.contours) << c.what;
}

// The pieces of ink of a 4x4 pattern, pixels joined by a side only.
int ink_pieces(const GlyphPattern& pattern) {
  std::vector<int> piece(16, -1);
  const auto inked = [&](int x, int y) { return pattern[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != 0; };
  int count = 0;
  for (int start = 0; start < 16; ++start) {
    if (piece[static_cast<std::size_t>(start)] >= 0 || !inked(start % 4, start / 4)) continue;
    std::vector<int> todo = {start};
    piece[static_cast<std::size_t>(start)] = count;
    while (!todo.empty()) {
      const int x = todo.back() % 4;
      const int y = todo.back() / 4;
      todo.pop_back();
      for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y + 1}, std::pair{x, y - 1}}) {
        if (nx < 0 || ny < 0 || nx >= 4 || ny >= 4 || !inked(nx, ny)) continue;
        if (piece[static_cast<std::size_t>(ny * 4 + nx)] >= 0) continue;
        piece[static_cast<std::size_t>(ny * 4 + nx)] = count;
        todo.push_back(ny * 4 + nx);
      }
    }
    ++count;
  }
  return count;
}

// Every 4x4 pattern: one clockwise contour (y up) for each piece of ink
// joined side to side; no unit edge of the grid on two contours (nor twice
// on one); and the contours' signed areas add up to minus the ink, so every
// other contour is a hole turning the other way.
TEST(PixelOutlineCorners, EveryFourByFourPatternHasAContourForEachPieceOfInk) {
  for (unsigned bits = 0; bits < (1u << 16); ++bits) {
    GlyphPattern pattern = make_pattern(4, 4);
    int ink = 0;
    for (unsigned cell = 0; cell < 16; ++cell) {
      pattern[cell / 4][cell % 4] = static_cast<std::uint8_t>((bits >> cell) & 1);
      ink += static_cast<int>((bits >> cell) & 1);
    }
    const std::vector<Contour> contours = trace_pixel_outline(pattern);
    std::map<std::tuple<int, int, int, int>, int> edge_uses;  // unit edges, undirected
    long long twice_area = 0;
    int outer = 0;
    for (const Contour& contour : contours) {
      long long twice_contour_area = 0;
      for (std::size_t i = 0; i < contour.size(); ++i) {
        const OutlinePoint from = contour[i];
        const OutlinePoint to = contour[(i + 1) % contour.size()];
        twice_contour_area += static_cast<long long>(from.x) * to.y - static_cast<long long>(to.x) * from.y;
        const int dx = to.x > from.x ? 1 : to.x < from.x ? -1 : 0;
        const int dy = to.y > from.y ? 1 : to.y < from.y ? -1 : 0;
        for (OutlinePoint at = from; !(at == to); at = {at.x + dx, at.y + dy}) {
          const OutlinePoint next{at.x + dx, at.y + dy};
          ++edge_uses[std::min(std::make_tuple(at.x, at.y, next.x, next.y), std::make_tuple(next.x, next.y, at.x, at.y))];
        }
      }
      ASSERT_NE(twice_contour_area, 0) << "pattern " << bits;
      if (twice_contour_area < 0) ++outer;
      twice_area += twice_contour_area;
    }
    ASSERT_EQ(outer, ink_pieces(pattern)) << "pattern " << bits << ": outer contours";
    for (const auto& [edge, uses] : edge_uses)
      ASSERT_EQ(uses, 1) << "pattern " << bits << ": the edge from (" << std::get<0>(edge) << ", " << std::get<1>(edge)
                         << ") to (" << std::get<2>(edge) << ", " << std::get<3>(edge) << ") is on " << uses
                         << " contours";
    ASSERT_EQ(twice_area, -2LL * ink) << "pattern " << bits;
  }
}

}  // namespace
}  // namespace dotkiln
