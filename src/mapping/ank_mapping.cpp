#include "mapping/code_maps.hpp"

namespace dotkiln {

CodeMap ank_code_map(AnkEncoding encoding) {
  CodeMap map;
  if (encoding == AnkEncoding::full_width) {
    // A Unicode ANK font: its full-width forms give the ASCII glyphs, except
    // that the quotation mark and the apostrophe come from the right
    // typographic quotes, not from 0xFF02 and 0xFF07.
    map.reserve(95);
    map[0x3000] = 0x20;
    map[0x201D] = 0x22;
    map[0x2019] = 0x27;
    for (std::uint32_t ascii = 0x21; ascii <= 0x7E; ++ascii) {
      if (ascii != 0x22 && ascii != 0x27) map[0xFF01 + (ascii - 0x21)] = ascii;
    }
  } else {
    for (std::uint32_t ascii = 0x20; ascii <= 0x7E; ++ascii) map[ascii] = ascii;
  }
  return map;
}

}  // namespace dotkiln
