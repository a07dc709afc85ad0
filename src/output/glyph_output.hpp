#pragma once
// Where every glyph goes: a record in the BDF font and a tile in the tile
// folder. The two always travel together, with the widths the records give.
#include <cstdint>
#include <string>
#include <vector>

#include "output/bdf_writer.hpp"
#include "output/pbm_writer.hpp"

namespace dotkiln {

// A glyph as the BDF font holds it, kept for a font built in memory.
struct WrittenGlyph {
  std::int32_t code;
  GlyphPattern pattern;
};

struct GlyphOutput {
  BufferedWriter& bdf_writer;
  ScalableWidths widths;
  const std::string& tile_directory;
  std::vector<WrittenGlyph>* kept = nullptr;  // every glyph written, in order; none kept when null
  bool writes_tiles = true;                    // false for a font made in memory, with no tile folder
};

// Writes one glyph under `code` as a BDF record and, unless there are none, as a tile.
inline void write_glyph(GlyphOutput& output, std::int32_t code, const GlyphPattern& pattern) {
  write_bdf_glyph(output.widths, code, pattern, output.bdf_writer);
  if (output.writes_tiles) write_tile(code, pattern, output.tile_directory);
  if (output.kept != nullptr) output.kept->push_back({code, pattern});
}

}  // namespace dotkiln
