#pragma once
// dotkiln's own font builder: the glyphs of a run in, the bytes of a font
// out. It reads and writes no file; the same source gives the same bytes.
#include <string>

#include "fontbuilder/font_source.hpp"

namespace dotkiln {

// A TrueType font: every glyph's pixels as outlines (16 units a pixel, so
// the em is 192 units at 12 pixels and 256 at 16), the BDF glyphs as a
// bitmap strike at the pixel size, names, character map and metrics.
// Throws std::invalid_argument for a pixel size outside 1 to 255,
// more than 65534 glyphs, or more BMP code points than a format 4 cmap
// holds (about 8000 when no two are neighbours; a card has fewer).
std::string build_truetype_font(const FontSource& source);

// The TrueType font without its strike: what a WOFF2 holds, since browsers
// drop EBDT and EBLC (the OpenType Sanitizer removes them). Throws as above.
std::string build_web_font(const FontSource& source);

// A bitmap-only OpenType font: the same tables with the strike but no
// outlines and no glyph names, as GTK and Pango read bitmap fonts. Throws
// as above.
std::string build_bitmap_only_font(const FontSource& source);

}  // namespace dotkiln
