#pragma once
// The WOFF2 web font of a TrueType font, by Google's woff2 library: the
// builder's one adapter to it.
#include <optional>
#include <string>

namespace dotkiln {

// `truetype` as WOFF2: the same tables, compressed; none when the library
// cannot read the font. Debian's library reports each compression on
// standard error: a caller with a console of its own keeps it quiet.
std::optional<std::string> woff2_of_truetype(const std::string& truetype);

}  // namespace dotkiln
