#pragma once
// The lines of an ANK BDF font that the import looks at: the glyph start
// "^ENCODING (\d+)" and the bounding box "^BBX (\d+) (\d+) (-?\d+) (-?\d+)";
// the bitmap rows are read with read_hex_int32. Numbers never fail: a field
// beyond its range reads as the nearest end of the range.
#include <cstdint>
#include <optional>
#include <string_view>

namespace dotkiln {

struct BoundingBox {
  std::int64_t bbx_width = 0;   // cells per row
  std::int64_t bbx_height = 0;  // rows
  std::int64_t bbx_x = 0;       // left offset in cells
  std::int64_t bbx_y = 0;       // lowest row's offset from the baseline
};

// The glyph code of a line that begins with "ENCODING " and a digit, limited
// to 16 bits (larger numbers read as 65535); none for any other line,
// including a negative ENCODING.
std::optional<std::uint32_t> match_encoding_line(std::string_view line);

// The four numbers of a line that begins with the BBX pattern; none otherwise.
std::optional<BoundingBox> match_bbx_line(std::string_view line);
// The same after another head, such as "FONTBOUNDINGBOX ".
std::optional<BoundingBox> match_box_line(std::string_view line, std::string_view prefix);


}  // namespace dotkiln
