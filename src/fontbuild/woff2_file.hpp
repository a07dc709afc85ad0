#pragma once
// The WOFF2 web font of a TrueType font, by Google's woff2 library.
#include <string>

namespace dotkiln {

// `truetype` as WOFF2: the same tables, compressed. A font the library
// cannot read is a fatal stop naming `woff2_path`.
std::string woff2_of_truetype(const std::string& truetype, const std::string& woff2_path);

}  // namespace dotkiln
