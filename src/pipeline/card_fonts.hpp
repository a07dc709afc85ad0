#pragma once
// One card in, a set of fonts out: the whole conversion of a System Card
// image into the fonts dotkiln builds itself, in memory. It reads and writes
// no file and starts no program, so the command line's card mode and the web
// page share it.
#include <cstdint>
#include <string>
#include <vector>

#include "mapping/font_type.hpp"
#include "pipeline/glyph_pipeline.hpp"

namespace dotkiln {

// The input kit's files a conversion reads, and the font version the kit's
// configurations give ("batch"."fontVersion").
struct CardKit {
  KitFile shift_jis_table;
  KitFile bdf_header_12;
  KitFile bdf_header_16;
  KitFile ank_font_6x12;
  KitFile ank_font_8x16;
  KitFile ank_font_8x12;
  std::string font_version = "1.0";
};

// A file made from the card: its bare name ("pcengine_16_V3.0.ttf") and bytes.
struct FontFile {
  std::string name;
  std::string bytes;
};

// What one font type gave: the console lines of its run ("font_type 16",
// "image_version 3.0"), its warnings (each a whole line without its line
// feed, "warning: ..."), and its files: BDF, TrueType, bitmap-only OpenType,
// WOFF2 and PCF (the BDF font for X11's core fonts), in that order; the
// 16k12 type's set ends with the card's fontconfig file, which names every
// type's family (fontconfig_file.hpp).
struct CardFontSet {
  FontType type = FontType::font12;
  std::vector<std::string> lines;
  std::vector<std::string> warnings;
  std::vector<FontFile> files;
};

// What the card itself showed, found before any font is made.
struct CardSurvey {
  std::size_t size = 0;         // bytes of the file as given
  bool copier_header = false;   // 512 bytes before the ROM, skipped
  std::string version;          // "3.0"; empty when the card carries none
};

// Looks at the card as given (`card_name` is what messages call it): a card
// over the size limit of an image is an error Stop naming it, with the size
// it has and what to give instead.
CardSurvey survey_card(const std::string& card_name, const std::string& card);

// The names of the files card_fonts makes for `type` from a card of
// `version` (CardSurvey::version), in the order of CardFontSet::files.
std::vector<std::string> card_font_names(FontType type, const std::string& version);

// The fonts of every type in `types`, in that order. A card too short for a
// type, or over the size limit, is an error Stop naming `card_name`; a kit
// file that is broken is a fatal Stop naming it. A card whose first kanji is
// not blank gives that type's warning and still the fonts, as the command
// line does. `made_at` is the fonts' date (seconds since 1970). Up to
// `processors` types are built at once (each on a thread of its own: they
// share nothing but the card and the kit, which they only read); the result
// and the Stop, if any, are the same as one after another. An interrupt that
// `interrupts` sees is the interrupted Stop at the next checkpoint: between
// types, between the steps of one, and between glyphs.
std::vector<CardFontSet> card_fonts(const std::string& card_name, const std::string& card, const CardKit& kit,
                                    const std::vector<FontType>& types, std::int64_t made_at, unsigned processors = 1,
                                    const InterruptWatch* interrupts = nullptr);

}  // namespace dotkiln
