#pragma once
// The lines of an ANK BDF font that the import looks at: the glyph start
// "^ENCODING (\d+)", the bounding box "^BBX (\d+) (\d+) (-?\d+) (-?\d+)" and the
// bitmap rows. Numbers never fail: a field beyond its range reads as the
// nearest end of the range, a row that is no number reads as 0.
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

// A bitmap row line read as a hexadecimal number in the signed 32-bit range,
// with an optional sign; anything else is 0.
std::int32_t bitmap_row_value(std::string_view line);

}  // namespace dotkiln
