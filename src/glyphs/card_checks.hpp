#pragma once
// The checks every conversion makes of a card image, and of the BDF header
// it puts in front of the glyphs; the command line and the in-memory
// conversion share them.
#include <cstddef>
#include <string>

#include "glyphs/conversion.hpp"
#include "glyphs/system_card.hpp"

namespace dotkiln {

// Many dumps carry the 512 bytes a copier put before the ROM; the ROM itself
// is whole 8 KiB banks.
inline constexpr std::size_t copier_header_size = 512;
inline constexpr std::size_t rom_bank_size = 8192;
inline constexpr std::size_t card_size = 256 * 1024;

// The most bytes an image may hold (the image row's read limit).
std::size_t card_size_limit();

// The error stop of an image over the limit, naming `card_name` with the
// size it has (`known_size`, 0 when unknown) and what to give instead (with
// `option`, "-image", when the image was given with one; empty when not).
[[noreturn]] void card_too_large_stop(const std::string& card_name, std::size_t known_size, const std::string& option);

// Whether an image of `size` bytes starts with a copier header.
bool has_copier_header(std::size_t size);

// The card checks of one font type, on the image without its copier header:
// an image too short for the type's glyph records is an error stop naming
// `card_name`; a first kanji that is not blank gives a warning.
void check_card_for_type(const Conversion& conversion, const std::string& card_name, const Bytes& image);

// The header's CHARS line is the number of glyphs the font holds; a header
// that says otherwise (`header_name` is what messages call it) gets the
// true count, with a warning, and one without the line gets it at its end.
// A header that does not begin with STARTFONT, holds a glyph or ENDFONT, or
// whose FONT_ASCENT or FONT_DESCENT lies outside 0 to the cell's height is
// a fatal stop naming the header and the line.
std::string header_with_true_count(const Conversion& conversion, const std::string& header,
                                   const std::string& header_name, std::size_t count);

}  // namespace dotkiln
