#pragma once
// The System Card image: version code and glyph record decoders.
#include <cstdint>
#include <string>

#include "output/glyph_pattern.hpp"

namespace dotkiln {

using Bytes = std::string;  // the image bytes, read once and only read afterwards

// The version text of the image ("3.0", "2.1", ...), empty when the image does
// not carry the expected code or its addresses point outside the image.
std::string card_version(const Bytes& image);

// Decode the 18-byte 12-dot record (32-byte 16-dot record) at `position` into
// `pattern`, which is made 12 by 12 (16 by 16) if it is not already. A record
// that does not lie wholly inside `image` is an error stop; nothing outside
// `image` is read.
void decode_record_12(const Bytes& image, const std::int64_t& position, GlyphPattern& pattern);
void decode_record_16(const Bytes& image, const std::int64_t& position, GlyphPattern& pattern);

// The verbose dump of a decoded glyph: each row's cells as digits, then an
// empty line, to standard output in one piece.
void dump_pattern(const GlyphPattern& pattern);

}  // namespace dotkiln
