/*
 * Writes the card's glyphs run by run, and the built-in one through the same code. Each record is
 * decoded into a working pattern, set into the 16-dot cell if the font type asks for it, and
 * written under the code point its JIS code maps to. The caller's position moves on with every
 * record, so runs have to be written in table order. The code point list repeats that order
 * without touching an image.
 */
#include "glyphs/kanji_runs.hpp"

#include <string>
#include <string_view>

#include "mapping/code_maps.hpp"
#include "output/number_text.hpp"
#include "platform/interrupt.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

// The last run covers 31 full rows of 94 cells and 51 cells of the next, so it ends at 0x4F53.
const std::array<KanjiRun, 12> kanji_runs = {{
    {0x2121, 94}, {0x2221, 14}, {0x2330, 10}, {0x2341, 26}, {0x2361, 26}, {0x2421, 83},
    {0x2521, 86}, {0x2621, 24}, {0x2641, 24}, {0x2721, 33}, {0x2751, 33}, {0x3021, 2965},
}};

// The glyph of JIS code 0x5244, which the image lacks, in both record formats.
static constexpr std::string_view extra12("\x00\x07\xC2\x04\x20\x42\x04\x20\x42\x7F\xE4\x40\x44\x04\x40\x44\x04\x7E", 18);
// The length is given because the data holds zero bytes; without it the view would end at the
// first one, after two bytes.
static constexpr std::string_view extra16(
    "\x3F\x80\x00\x81\x00\x81\x00\x81\x00\x81\x00\x81\x00\x81\x7F\xFF"
    "\x40\x80\x40\x80\x40\x80\x40\x80\x40\x80\x40\x80\x40\x80\x00\xFE",
    32);

std::int32_t next_jis_code(std::int32_t code) {
  // From 0x217E the next code is 0x217E + 0xA3 = 0x2221; every other cell just adds 1.
  return ((code + 1) & 0xFF) == 0x7F ? code + 0xA3 : code + 1;
}

void place_k12(const GlyphPattern& twelve, GlyphPattern& placed) {
  if (placed.size() != 16) placed = make_pattern(16, 16);
  for (std::size_t r = 0; r < 16; ++r) {
    std::vector<std::uint8_t>& row = placed[r];
    row.assign(16, 0);
    if (r < 2 || r > 13) continue;
    const std::vector<std::uint8_t>& source = twelve[r - 2];
    // Source cell 11 is dropped, and cells 0, 1 and 13 to 15 of the placed row stay blank.
    for (std::size_t x = 0; x <= 10 && x < source.size(); ++x) row[x + 2] = source[x];
  }
}

void write_kanji_run(const Conversion& conversion, const Bytes& image, std::int64_t& position, std::int32_t code, int count,
             GlyphOutput& output) {
  if (count <= 0) return;
  const FontTypeRow& font = conversion.font;
  const bool sixteen = font.kanji_dots == 16;
  const int size = font.record_size;
  // The end of the whole run is worked out in 64 bits and checked up front, so a short image
  // cannot leave a run half written.
  const std::int64_t end = position + std::int64_t{count} * size;
  if (position < 0 || end > static_cast<std::int64_t>(image.size())) {
    error_stop("the run of " + std::to_string(count) + " glyphs from JIS code 0x" +
               std::string(hex_text(static_cast<std::uint32_t>(code), 4).view()) + " needs bytes " +
               std::to_string(position) + " to " + std::to_string(end) + " of the image, which holds " +
               std::to_string(image.size()) + " bytes");
  }
  GlyphPattern working = make_pattern(font.kanji_dots, font.kanji_dots);
  GlyphPattern placed;
  for (int i = 0; i < count; ++i) {
    check_interrupt(conversion.interrupts);  // between glyphs, so every tile is whole
    if (sixteen) {
      decode_record_16(image, position, working);
    } else {
      decode_record_12(image, position, working);
    }
    if (conversion.verbose_mode) dump_pattern(working);
    // The placed copy is separate, so the working pattern keeps its 12-dot shape for the next
    // record.
    const GlyphPattern* glyph = &working;
    if (font.into_16_rows) {
      place_k12(working, placed);
      glyph = &placed;
    }
    // A JIS code missing from the table gives code point 0, and its glyph is still written.
    const auto code_point =
        static_cast<std::int32_t>(unicode_of_jis(conversion.jis_to_unicode, static_cast<std::uint32_t>(code)));
    write_glyph(output, code_point, *glyph);
    code = next_jis_code(code);
    position += size;
  }
}

std::vector<std::int32_t> kanji_code_points(const Conversion& conversion) {
  std::vector<std::int32_t> code_points;
  auto add = [&](std::int32_t code) {
    code_points.push_back(static_cast<std::int32_t>(unicode_of_jis(conversion.jis_to_unicode, static_cast<std::uint32_t>(code))));
  };
  for (const KanjiRun& run : kanji_runs) {
    std::int32_t code = run.start_code;
    // This must step as write_kanji_run does, or the list would no longer match the glyphs
    // written.
    for (int i = 0; i < run.count; ++i, code = next_jis_code(code)) add(code);
  }
  add(extra_glyph_code);
  return code_points;
}

void write_extra_glyph(const Conversion& conversion, GlyphOutput& output) {
  std::int64_t position = 0;
  // The record serves as an image of its own, so its position starts at 0 and the caller's place
  // in the card is untouched.
  const Bytes record(conversion.font.kanji_dots == 16 ? extra16 : extra12);
  write_kanji_run(conversion, record, position, extra_glyph_code, 1, output);
}

}  // namespace dotkiln
