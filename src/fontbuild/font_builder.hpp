#pragma once
// dotkiln's own font builder: the run's glyphs in, the bytes of a font out.
#include <string>

#include "fontbuild/font_source.hpp"

namespace dotkiln {

// The finished TrueType font: outlines of the glyphs' pixels with the
// bitmap strike.
std::string build_truetype_font(const FontSource& source);

// The bitmap-only OpenType font: the strike alone.
std::string build_bitmap_only_font(const FontSource& source);

}  // namespace dotkiln
