#include "fontbuilder/pixel_outline.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace dotkiln {
namespace {

// Directions in clockwise order (y up), so turning right is the next one.
enum Direction { right = 0, down = 1, left = 2, up = 3 };
constexpr std::array<int, 4> step_x = {1, 0, -1, 0};
constexpr std::array<int, 4> step_y = {0, -1, 0, 1};

// The boundary edges of the ink, each directed with ink on its right, kept
// at the grid corner it starts from.
class EdgeGrid {
 public:
  EdgeGrid(int width, int height)
      : width_(width), edges_(static_cast<std::size_t>((width + 1) * (height + 1)), 0) {}
  bool has(int x, int y, int direction) const { return (cell(x, y) >> direction) & 1; }
  void add(int x, int y, int direction) { edges_[index(x, y)] |= static_cast<unsigned char>(1u << direction); }
  void remove(int x, int y, int direction) { edges_[index(x, y)] &= static_cast<unsigned char>(~(1u << direction)); }

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * (width_ + 1) + x); }
  unsigned cell(int x, int y) const { return edges_[index(x, y)]; }
  int width_;
  std::vector<unsigned char> edges_;
};

bool inked(const GlyphPattern& pattern, int row, int column) {
  if (row < 0 || row >= static_cast<int>(pattern.size())) return false;
  const auto& cells = pattern[static_cast<std::size_t>(row)];
  return column >= 0 && column < static_cast<int>(cells.size()) && cells[static_cast<std::size_t>(column)] != 0;
}

// Follows the edges from (x, y) leaving in `direction` until back there for good:
// every grid corner passed, in order. At a corner with two ways out (ink
// pixels meeting diagonally) it turns right, keeping to the ink pixel it
// came along.
Contour follow_edges(EdgeGrid& edges, int x, int y, int direction) {
  Contour corners;
  int heading = direction;
  do {
    corners.push_back({x, y});
    edges.remove(x, y, heading);
    x += step_x[static_cast<std::size_t>(heading)];
    y += step_y[static_cast<std::size_t>(heading)];
    for (const int turn : {1, 0, 3}) {
      const int next = (heading + turn) % 4;
      if (edges.has(x, y, next)) {
        heading = next;
        break;
      }
    }
  } while (edges.has(x, y, heading));  // every corner has as many edges in as out: only the start runs out
  return corners;
}

// A walk that comes back to a corner it passed (around a notch whose mouth
// is one diagonal corner wide) is cut there into two closed loops: the notch
// becomes a hole that meets the outer contour at that corner, and no contour
// touches itself.
std::vector<Contour> split_at_repeated_corners(const Contour& walk) {
  std::vector<Contour> loops;
  Contour open;
  for (std::size_t i = 0; i <= walk.size(); ++i) {
    const OutlinePoint corner = walk[i % walk.size()];
    const auto seen = std::find(open.begin(), open.end(), corner);
    if (seen != open.end()) {
      loops.emplace_back(seen, open.end());
      open.erase(seen, open.end());
    }
    open.push_back(corner);
  }
  return loops;
}

// A closed loop of unit steps as its corners only, from its top-left corner.
Contour corners_only(const Contour& loop) {
  Contour points;
  const std::size_t count = loop.size();
  for (std::size_t i = 0; i < count; ++i) {
    const OutlinePoint before = loop[(i + count - 1) % count];
    const OutlinePoint here = loop[i];
    const OutlinePoint after = loop[(i + 1) % count];
    const bool straight = (here.x - before.x == after.x - here.x) && (here.y - before.y == after.y - here.y);
    if (!straight) points.push_back(here);
  }
  const auto top_left = std::min_element(points.begin(), points.end(), [](const OutlinePoint& a, const OutlinePoint& b) {
    return a.y != b.y ? a.y > b.y : a.x < b.x;
  });
  std::rotate(points.begin(), top_left, points.end());
  return points;
}

}  // namespace

std::vector<Contour> trace_pixel_outline(const GlyphPattern& pattern) {
  const int height = static_cast<int>(pattern.size());
  int width = 0;
  for (const auto& cells : pattern) width = std::max(width, static_cast<int>(cells.size()));
  EdgeGrid edges(width, height);
  for (int row = 0; row < height; ++row) {
    const int top = height - row;  // y of the pixel's top edge
    for (int column = 0; column < width; ++column) {
      if (!inked(pattern, row, column)) continue;
      if (!inked(pattern, row - 1, column)) edges.add(column, top, right);
      if (!inked(pattern, row, column + 1)) edges.add(column + 1, top, down);
      if (!inked(pattern, row + 1, column)) edges.add(column + 1, top - 1, left);
      if (!inked(pattern, row, column - 1)) edges.add(column, top - 1, up);
    }
  }
  // Every contour has a horizontal edge on its top line: scanning the grid
  // lines from the top finds each contour at its top row, left first.
  std::vector<Contour> contours;
  for (int y = height; y >= 0; --y) {
    for (int x = 0; x <= width; ++x) {
      for (const int direction : {right, left}) {
        if (!edges.has(x, y, direction)) continue;
        for (const Contour& loop : split_at_repeated_corners(follow_edges(edges, x, y, direction)))
          contours.push_back(corners_only(loop));
      }
    }
  }
  std::stable_sort(contours.begin(), contours.end(), [](const Contour& a, const Contour& b) {
    return a.front().y != b.front().y ? a.front().y > b.front().y : a.front().x < b.front().x;
  });
  return contours;
}

}  // namespace dotkiln
