#include "glyphs/kanji_runs.hpp"

#include <string>

#include "cmd/run_params.hpp"
#include "cmd/stop.hpp"
#include "mapping/code_maps.hpp"
#include "output/bdf_writer.hpp"
#include "output/number_text.hpp"
#include "output/pbm_writer.hpp"

namespace dotkiln {

const std::array<KanjiRun, 12> kanji_runs = {{
    {0x2121, 94}, {0x2221, 14}, {0x2330, 10}, {0x2341, 26}, {0x2361, 26}, {0x2421, 83},
    {0x2521, 86}, {0x2621, 24}, {0x2641, 24}, {0x2721, 33}, {0x2751, 33}, {0x3021, 2965},
}};

// The glyph of JIS code 0x5244, which the image lacks, in both record formats.
static const Bytes extra12("\x00\x07\xC2\x04\x20\x42\x04\x20\x42\x7F\xE4\x40\x44\x04\x40\x44\x04\x7E", 18);
static const Bytes extra16(
    "\x3F\x80\x00\x81\x00\x81\x00\x81\x00\x81\x00\x81\x00\x81\x7F\xFF"
    "\x40\x80\x40\x80\x40\x80\x40\x80\x40\x80\x40\x80\x40\x80\x00\xFE",
    32);

std::int32_t next_jis_code(std::int32_t code) {
  return ((code + 1) & 0xFF) == 0x7F ? code + 0xA3 : code + 1;
}

void place_k12(const GlyphPattern& twelve, GlyphPattern& placed) {
  if (placed.size() != 16) placed = make_pattern(16, 16);
  for (std::size_t r = 0; r < 16; ++r) {
    std::vector<std::uint8_t>& row = placed[r];
    row.assign(16, 0);
    if (r < 2 || r > 13) continue;
    const std::vector<std::uint8_t>& source = twelve[r - 2];
    for (std::size_t x = 0; x <= 10 && x < source.size(); ++x) row[x + 2] = source[x];
  }
}

void out_pce(const Bytes& b, std::int64_t& pos, std::int32_t code, int count, BufferedWriter& f) {
  if (count <= 0) return;
  const bool sixteen = font_type == font16;
  const int size = record_size(font_type);
  const std::int64_t end = pos + std::int64_t{count} * size;
  if (pos < 0 || end > static_cast<std::int64_t>(b.size())) {
    error_stop("the run of " + std::to_string(count) + " glyphs from JIS code 0x" +
               std::string(hex_text(static_cast<std::uint32_t>(code), 4).view()) + " needs bytes " +
               std::to_string(pos) + " to " + std::to_string(end) + " of the image, which holds " +
               std::to_string(b.size()) + " bytes");
  }
  GlyphPattern working = make_pattern(sixteen ? 16 : 12, sixteen ? 16 : 12);
  GlyphPattern placed;
  for (int i = 0; i < count; ++i) {
    if (sixteen) {
      create_pattern_pce16(b, pos, working);
    } else {
      create_pattern_pce12(b, pos, working);
    }
    const GlyphPattern* glyph = &working;
    if (font_type == font16k12) {
      place_k12(working, placed);
      glyph = &placed;
    }
    const auto u = static_cast<std::int32_t>(lookup_c2u(static_cast<std::uint32_t>(code)));
    out_bdf(u, *glyph, f);
    out_pbm(u, *glyph);
    code = next_jis_code(code);
    pos += size;
  }
}

void out_extra(BufferedWriter& writer) {
  std::int64_t pos_image = 0;
  out_pce(font_type == font16 ? extra16 : extra12, pos_image, 0x5244, 1, writer);
}

}  // namespace dotkiln
