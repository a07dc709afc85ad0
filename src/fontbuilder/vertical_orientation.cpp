#include "fontbuilder/vertical_orientation.hpp"

#include <algorithm>

namespace dotkiln {

VerticalOrientation vertical_orientation(std::uint32_t code_point) {
  const auto ranges = vertical_orientation_ranges();
  const auto range = std::upper_bound(ranges.begin(), ranges.end(), code_point,
                                      [](std::uint32_t code, const VerticalOrientationRange& r) { return code < r.first; });
  if (range == ranges.begin() || code_point > std::prev(range)->last) return VerticalOrientation::upright;
  return std::prev(range)->orientation;
}

}  // namespace dotkiln
