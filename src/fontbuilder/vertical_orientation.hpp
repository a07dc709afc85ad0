#pragma once
// Unicode's Vertical_Orientation property (UAX #50) for the characters that
// a font's vertical forms are made for: read at build time from Debian's
// unicode-data package (vertical_orientation_data.cmake), not copied here.
#include <cstdint>
#include <span>

namespace dotkiln {

enum class VerticalOrientation {
  upright,        // U, and R, which layout engines turn themselves
  turned,         // Tr: the glyph turned 90 degrees clockwise
  vertical_form,  // Tu: a form of its own for vertical text, else upright
  small_letter,   // Tu, a small kana: the letter moved up and right
};

struct VerticalOrientationRange {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  VerticalOrientation orientation = VerticalOrientation::upright;
};

// The Tr and Tu ranges, ascending.
std::span<const VerticalOrientationRange> vertical_orientation_ranges();

VerticalOrientation vertical_orientation(std::uint32_t code_point);

}  // namespace dotkiln
