#pragma once
// The BDF font as a PCF font, the form X11's core fonts (xterm -fn) read:
// what bdftopcf writes, so that none is needed.
#include <string>

namespace dotkiln {

// The PCF font of `bdf`, a BDF font as dotkiln writes it: its properties
// (and FONT), every glyph's metrics, bitmap (rows padded to four bytes, most
// significant bit and byte first), name and SWIDTH, and the encodings of
// code points up to U+FFFF (the first glyph of a code point held twice).
// Throws std::invalid_argument naming the line of a BDF font it cannot read.
std::string pcf_of_bdf(const std::string& bdf);

}  // namespace dotkiln
