#pragma once
// Where every glyph goes: a record in the BDF font and a tile in the tile
// folder. The two always travel together.
#include <cstdint>
#include <string>
#include <vector>

#include "mapping/font_type.hpp"
#include "output/bdf_writer.hpp"
#include "output/pbm_writer.hpp"

namespace dotkiln {

struct GlyphOutput {
  BufferedWriter& bdf_writer;
  const std::string& tile_directory;
  std::vector<std::int32_t> tile_codes = {};  // of every tile written, in order, repeats kept
};

// Writes one glyph under `code` as a BDF record and as a tile.
inline void write_glyph(const FontTypeRow& font, GlyphOutput& output, std::int32_t code, const GlyphPattern& pattern) {
  out_bdf(font, code, pattern, output.bdf_writer);
  out_pbm(code, pattern, output.tile_directory);
  output.tile_codes.push_back(code);
}

}  // namespace dotkiln
