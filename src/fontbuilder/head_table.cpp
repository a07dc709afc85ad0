#include <cstdlib>

#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {
namespace {

// Seconds from 1904-01-01, head's epoch, to 1970-01-01.
constexpr std::int64_t seconds_1904_to_1970 = 2082844800;

// "1.25" as 16.16 fixed point; what does not read as a number counts as 0.
std::uint32_t font_revision(const std::string& version) {
  char* end = nullptr;
  const double value = std::strtod(version.c_str(), &end);
  if (end == version.c_str() || !(value >= 0.0) || value >= 32768.0) return 0;
  return static_cast<std::uint32_t>(value * 65536.0 + 0.5);
}

}  // namespace

std::string head_table(const FontLayout& layout, bool long_offsets) {
  std::string out;
  put_u32(out, 0x00010000);
  put_u32(out, font_revision(layout.source->version));
  put_u32(out, 0);  // checkSumAdjustment
  put_u32(out, 0x5F0F3CF5);
  put_u16(out, 0x0009);  // baseline at y 0, whole ppem sizes
  put_u16(out, static_cast<unsigned>(layout.units_per_em));
  put_i64(out, layout.source->made_at + seconds_1904_to_1970);  // created
  put_i64(out, layout.source->made_at + seconds_1904_to_1970);  // modified
  put_i16(out, layout.font_box.x_min);
  put_i16(out, layout.font_box.y_min);
  put_i16(out, layout.font_box.x_max);
  put_i16(out, layout.font_box.y_max);
  put_u16(out, 0);  // macStyle: regular
  put_u16(out, static_cast<unsigned>(layout.source->pixel_size));  // lowestRecPPEM
  put_i16(out, 2);                                                  // fontDirectionHint
  put_i16(out, long_offsets ? 1 : 0);
  put_i16(out, 0);  // glyphDataFormat
  return out;
}

}  // namespace dotkiln
