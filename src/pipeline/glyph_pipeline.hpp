#pragma once
// The glyph pipeline, once for every caller (the command line's run, card
// mode and the web page): the kit's ANK glyphs and BDF header and the card
// image in, the checks of the card, then every glyph in the font's order to
// the sink the caller chooses. Console lines and warnings go to the run's
// report (Conversion::report; the console when it has none).
#include <cstdint>
#include <string>
#include <vector>

#include "glyphs/ank_import.hpp"
#include "glyphs/conversion.hpp"
#include "glyphs/system_card.hpp"
#include "output/glyph_output.hpp"

namespace dotkiln {

// One file of the input kit: the name messages show for it, and its bytes.
struct KitFile {
  std::string name;
  std::string bytes;
};

// The card's ROM: the image without the copier header that comes first in
// many dumps.
Bytes card_rom(const Bytes& card);

// The ANK glyphs of the conversion's font type, read through the type's ANK
// map (set in `conversion` here): from the file `path`, or from the kit
// file's bytes.
std::vector<AnkGlyph> ank_glyphs_of_file(Conversion& conversion, const std::string& path);
std::vector<AnkGlyph> ank_glyphs_of_kit(Conversion& conversion, const KitFile& ank_font);

// What the glyphs are made of, everything read and checked: nothing is
// written yet.
struct PreparedGlyphs {
  Bytes rom;                          // the card without its copier header
  std::vector<AnkGlyph> ank_glyphs;
  std::string font_name;              // the type's, with " Ver.<version>" when the card has one
  std::string bdf_header;             // the kit's header, with the true glyph count
  std::vector<std::int32_t> codes;    // every glyph's code point, in the order written (the tiles)
};

// Before anything is written: the card's version (into `conversion`, with
// its "image_version" line) and the card checks of the type (`card_name`
// is what messages call the card), and the header with its true count
// (`header.name` names it in messages).
PreparedGlyphs prepare_glyphs(Conversion& conversion, const std::string& card_name, const Bytes& card,
                              std::vector<AnkGlyph> ank_glyphs, const KitFile& header);

// The BDF font to `output`: the header, the ANK glyphs, the twelve kanji
// runs, the extra glyph and the end.
void write_glyphs(const Conversion& conversion, const PreparedGlyphs& glyphs, GlyphOutput& output);

}  // namespace dotkiln
