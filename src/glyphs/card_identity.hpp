#pragma once
// Whether a file given as a card alone (card mode, the web page) is a System
// Card image at all: there no -font_type or -image can be wrong, so a file
// that is not one is refused before any font is made, in words a user who
// only has the file can act on.
#include <string>

#include "glyphs/system_card.hpp"

namespace dotkiln {

// What keeps a file from being a card image, by name: "" when it is one, or
// "empty", "jpeg", "png", "zip", "empty zip", "hucard size", "size",
// "copies differ", "first kanji", "too large". The web page says each in
// the user's language.
std::string card_fault(const Bytes& card);

// Stops with an error (exit status 1) unless `card` is a System Card image:
// 256 KiB, or 512 bytes more with a copier header, or that card dumped more
// than once over (the same 256 KiB repeated), with its first kanji of both
// sizes blank. The text names `card_name`, says what a card image is, and
// names the kind of file it is where its bytes show one.
void require_system_card(const std::string& card_name, const Bytes& card);

}  // namespace dotkiln
