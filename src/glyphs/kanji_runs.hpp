#pragma once
// The twelve runs of image glyphs and the built-in extra glyph.
#include <array>
#include <cstdint>
#include <vector>

#include "glyphs/conversion.hpp"
#include "glyphs/system_card.hpp"
#include "output/glyph_output.hpp"

namespace dotkiln {

struct KanjiRun {
  std::int32_t start_code;
  int count;
};

// The runs in image order: 3418 records in all.
extern const std::array<KanjiRun, 12> kanji_runs;

// Writes `count` glyphs from the records at `position` in `image` (advanced
// past them), the first under JIS code `code`, to `output`. Records that
// would lie outside `image` are an error stop before anything is written.
void write_kanji_run(const Conversion& conversion, const Bytes& image, std::int64_t& position, std::int32_t code, int count,
             GlyphOutput& output);
// The JIS code of the built-in glyph, which the image lacks.
inline constexpr std::int32_t extra_glyph_code = 0x5244;

// The code points of the image glyphs and the built-in one, in the order they are written.
std::vector<std::int32_t> kanji_code_points(const Conversion& conversion);

// Writes the built-in glyph for JIS code 0x5244.
void write_extra_glyph(const Conversion& conversion, GlyphOutput& output);

// The JIS code after `code`: cell 0x7E is followed by cell 0x21 of the next row.
std::int32_t next_jis_code(std::int32_t code);
// Sets a 12-dot pattern into the 16-dot cell of font16k12: rows 2 to 13,
// cells 2 to 12, carrying cells 0 to 10 of each row.
void place_k12(const GlyphPattern& twelve, GlyphPattern& placed);

}  // namespace dotkiln
