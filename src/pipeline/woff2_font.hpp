#pragma once
// The WOFF2 of a finished TrueType font, as every caller of the font
// builder makes it.
#include <string>

namespace dotkiln {

// `truetype` as WOFF2, with the woff2 library's own lines kept off the
// console, unless `messages_hidden` says the caller keeps them off already
// (around threads that compress at once: hiding swaps the process's standard
// error, which one thread at a time may do). A font the library cannot read
// is a fatal stop naming `woff2_path`.
std::string woff2_font(const std::string& truetype, const std::string& woff2_path, bool messages_hidden = false);

}  // namespace dotkiln
