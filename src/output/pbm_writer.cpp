#include "output/pbm_writer.hpp"

#include <string>

#include "output/number_text.hpp"
#include "platform/buffered_writer.hpp"
#include "platform/path_join.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

std::string pbm_tile_name(std::int32_t code) {
  std::string name = "u";
  name += signed_hex_text(code, 4).view();
  name += tile_suffix;
  return name;
}

// Appends one cell's pixel run: its decimal value four times over.
static void append_cell(std::string& line, std::uint8_t cell) {
  if (cell <= 9) {
    line.append(4, static_cast<char>('0' + cell));
  } else {
    const NumberText text = decimal_text(cell);
    for (int i = 0; i < 4; ++i) line += text.view();
  }
}

void write_tile(std::int32_t code, const GlyphPattern& pattern, const std::string& tile_directory) {
  const std::size_t height = pattern.size();
  const std::size_t width = pattern.empty() ? 0 : pattern[0].size();

  // The tile is put together in memory and handed to its writer in one piece,
  // so a tile costs one write however many lines it has.
  std::string tile;
  tile.reserve(16 + height * 4 * (width * 4 + 1));
  tile += "P1\n";
  tile += decimal_text(static_cast<std::int64_t>(width) * 4).view();
  tile += ' ';
  tile += decimal_text(static_cast<std::int64_t>(height) * 4).view();
  tile += '\n';
  std::string line;
  for (const std::vector<std::uint8_t>& row : pattern) {
    line.clear();
    for (std::uint8_t cell : row) append_cell(line, cell);
    line += '\n';
    for (int i = 0; i < 4; ++i) tile += line;
  }

  stop_on_failure(StopKind::error, [&] {
    BufferedWriter writer(path_join(tile_directory, pbm_tile_name(code)));
    writer.write(tile);
    writer.close();
  });
}

}  // namespace dotkiln
