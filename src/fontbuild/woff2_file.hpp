#pragma once
// The WOFF2 web font of a TrueType font, by Google's woff2 library.
#include <string>

namespace dotkiln {

// `truetype` as WOFF2: the same tables, compressed. A font the library
// cannot read is a fatal stop naming `woff2_path`. The library's lines on
// standard error are hidden unless `messages_hidden` says the caller hides
// them already (around threads that compress at once: hiding swaps the
// process's standard error, which one thread at a time may do).
std::string woff2_of_truetype(const std::string& truetype, const std::string& woff2_path, bool messages_hidden = false);

}  // namespace dotkiln
