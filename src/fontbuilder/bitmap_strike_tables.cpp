#include <algorithm>
#include <cstdint>

#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {
namespace {

// The strike's line metrics, in pixels (sbitLineMetrics).
struct LineMetrics {
  int width_max = 0;
  int origin_bearing_min = 0;   // minOriginSB
  int advance_bearing_min = 0;  // minAdvanceSB
  int above_baseline_max = 0;   // maxBeforeBL
  int below_baseline_min = 0;   // minAfterBL
};

// One glyph's bitmap metrics, in pixels, as EBDT stores them.
struct BitmapMetrics {
  int height = 0;
  int width = 0;
  int bearing_x = 0;  // from the origin to the bitmap's left edge
  int bearing_y = 0;  // from the baseline up to its top edge
  int advance = 0;
  bool operator==(const BitmapMetrics&) const = default;
};

int width_of(const GlyphPattern& pattern) {
  std::size_t width = 0;
  for (const auto& cells : pattern) width = std::max(width, cells.size());
  return static_cast<int>(width);
}

BitmapMetrics metrics_of(const FontGlyph& bitmap) {
  const int height = static_cast<int>(bitmap.pattern.size());
  return {height, width_of(bitmap.pattern), bitmap.x_offset, bitmap.y_offset + height, bitmap.advance};
}

// The rows one after another, a bit a pixel, the last byte padded: EBDT's
// bit-aligned image (formats 2 and 5).
std::string bit_aligned_image(const GlyphPattern& pattern, int width) {
  std::string image;
  unsigned byte = 0;
  int bits = 0;
  for (const auto& cells : pattern) {
    for (int column = 0; column < width; ++column) {
      const auto at = static_cast<std::size_t>(column);
      byte = byte << 1 | (at < cells.size() && cells[at] != 0 ? 1U : 0U);
      if (++bits == 8) {
        put_u8(image, byte);
        byte = 0;
        bits = 0;
      }
    }
  }
  if (bits > 0) put_u8(image, byte << (8 - bits));
  return image;
}

void put_small_metrics(std::string& out, const BitmapMetrics& metrics) {
  put_u8(out, static_cast<unsigned>(metrics.height));
  put_u8(out, static_cast<unsigned>(metrics.width));
  put_u8(out, static_cast<unsigned>(metrics.bearing_x));
  put_u8(out, static_cast<unsigned>(metrics.bearing_y));
  put_u8(out, static_cast<unsigned>(metrics.advance));
}

// Big metrics add the vertical ones: the bitmap centred on the vertical
// origin, a cell's height below the cell's top.
void put_big_metrics(std::string& out, const BitmapMetrics& metrics, const FontSource& source) {
  put_small_metrics(out, metrics);
  put_u8(out, static_cast<unsigned>(-(metrics.width / 2)));
  put_u8(out, static_cast<unsigned>(source.ascent - metrics.bearing_y));
  put_u8(out, static_cast<unsigned>(source.pixel_size));
}

void put_line_metrics(std::string& out, const FontSource& source, const LineMetrics& metrics) {
  put_u8(out, static_cast<unsigned>(source.ascent));
  put_u8(out, static_cast<unsigned>(-source.descent));
  put_u8(out, static_cast<unsigned>(metrics.width_max));
  put_u8(out, 1);  // caretSlopeNumerator: upright
  put_u8(out, 0);
  put_u8(out, 0);  // caretOffset
  put_u8(out, static_cast<unsigned>(metrics.origin_bearing_min));
  put_u8(out, static_cast<unsigned>(metrics.advance_bearing_min));
  put_u8(out, static_cast<unsigned>(metrics.above_baseline_max));
  put_u8(out, static_cast<unsigned>(metrics.below_baseline_min));
  put_u16(out, 0);  // padding
}

LineMetrics line_metrics(const std::vector<BitmapMetrics>& glyphs) {
  LineMetrics line;
  bool first = true;
  for (const BitmapMetrics& glyph : glyphs) {
    const int advance_bearing = glyph.advance - glyph.bearing_x - glyph.width;
    const int below = glyph.bearing_y - glyph.height;
    line.width_max = std::max(line.width_max, glyph.width);
    line.origin_bearing_min = first ? glyph.bearing_x : std::min(line.origin_bearing_min, glyph.bearing_x);
    line.advance_bearing_min = first ? advance_bearing : std::min(line.advance_bearing_min, advance_bearing);
    line.above_baseline_max = first ? glyph.bearing_y : std::max(line.above_baseline_max, glyph.bearing_y);
    line.below_baseline_min = first ? below : std::min(line.below_baseline_min, below);
    first = false;
  }
  return line;
}

// A run of glyphs one index subtable covers: of one metrics (index format 2,
// images without metrics) or of several (index format 3 or 1, each image
// with its small metrics).
struct GlyphRange {
  std::size_t first = 0;
  std::size_t last = 0;
  bool constant = false;
};

// A run of one metrics this long pays for its own subtable (28 bytes) with
// the five bytes of metrics and two of offset each glyph saves.
constexpr std::size_t constant_run_min = 4;

std::vector<GlyphRange> glyph_ranges(const std::vector<BitmapMetrics>& glyphs) {
  std::vector<GlyphRange> ranges;
  for (std::size_t first = 0; first < glyphs.size();) {
    std::size_t end = first + 1;
    while (end < glyphs.size() && glyphs[end] == glyphs[first]) ++end;
    const bool constant = end - first >= constant_run_min;
    if (!constant && !ranges.empty() && !ranges.back().constant)
      ranges.back().last = end - 1;
    else
      ranges.push_back({first, end - 1, constant});
    first = end;
  }
  return ranges;
}

}  // namespace

// Bit-aligned images throughout: runs of one metrics in index format 2 with
// image format 5 (no metrics of their own); the glyphs between in index
// format 3 (two-byte offsets; format 1 when they pass 64 KB) with image
// format 2 (small metrics). FreeType reads every one of these.
BitmapStrikeTables bitmap_strike_tables(const FontLayout& layout) {
  const FontSource& source = *layout.source;
  std::vector<BitmapMetrics> metrics;
  std::vector<std::string> images;
  for (const LaidOutGlyph& glyph : layout.glyphs) {
    metrics.push_back(metrics_of(*glyph.source));
    images.push_back(bit_aligned_image(glyph.source->pattern, metrics.back().width));
  }
  const std::vector<GlyphRange> ranges = glyph_ranges(metrics);

  BitmapStrikeTables tables;
  put_u32(tables.ebdt, 0x00020000);
  std::string subtables;
  std::vector<std::uint32_t> subtable_offsets;  // from the start of the subtable array
  const std::uint32_t array_size = static_cast<std::uint32_t>(8 * ranges.size());
  for (const GlyphRange& range : ranges) {
    subtable_offsets.push_back(array_size + static_cast<std::uint32_t>(subtables.size()));
    const auto image_at = static_cast<std::uint32_t>(tables.ebdt.size());
    if (range.constant) {
      put_u16(subtables, 2);  // indexFormat
      put_u16(subtables, 5);  // imageFormat
      put_u32(subtables, image_at);
      put_u32(subtables, static_cast<std::uint32_t>(images[range.first].size()));
      put_big_metrics(subtables, metrics[range.first], source);
      for (std::size_t glyph = range.first; glyph <= range.last; ++glyph) tables.ebdt += images[glyph];
      continue;
    }
    std::vector<std::uint32_t> offsets;
    std::string data;
    for (std::size_t glyph = range.first; glyph <= range.last; ++glyph) {
      offsets.push_back(static_cast<std::uint32_t>(data.size()));
      put_small_metrics(data, metrics[glyph]);
      data += images[glyph];
    }
    offsets.push_back(static_cast<std::uint32_t>(data.size()));
    const bool short_offsets = data.size() <= 0xFFFF;
    put_u16(subtables, short_offsets ? 3 : 1);
    put_u16(subtables, 2);
    put_u32(subtables, image_at);
    for (const std::uint32_t offset : offsets) short_offsets ? put_u16(subtables, offset) : put_u32(subtables, offset);
    subtables.append((4 - subtables.size() % 4) % 4, '\0');
    tables.ebdt += data;
  }

  // Header, one size record (48 bytes), then the subtable array and the subtables.
  constexpr std::uint32_t array_at = 8 + 48;
  std::string& eblc = tables.eblc;
  const LineMetrics line = line_metrics(metrics);
  put_u32(eblc, 0x00020000);
  put_u32(eblc, 1);  // numSizes
  put_u32(eblc, array_at);
  put_u32(eblc, array_size + static_cast<std::uint32_t>(subtables.size()));
  put_u32(eblc, static_cast<std::uint32_t>(ranges.size()));
  put_u32(eblc, 0);  // colorRef
  put_line_metrics(eblc, source, line);  // horizontal
  put_line_metrics(eblc, source, line);  // vertical: none of its own
  put_u16(eblc, 0);
  put_u16(eblc, static_cast<unsigned>(layout.glyphs.size() - 1));
  put_u8(eblc, static_cast<unsigned>(source.pixel_size));
  put_u8(eblc, static_cast<unsigned>(source.pixel_size));
  put_u8(eblc, 1);  // bitDepth
  put_u8(eblc, 1);  // flags: horizontal metrics
  for (std::size_t index = 0; index < ranges.size(); ++index) {
    put_u16(eblc, static_cast<unsigned>(ranges[index].first));
    put_u16(eblc, static_cast<unsigned>(ranges[index].last));
    put_u32(eblc, subtable_offsets[index]);
  }
  eblc += subtables;
  return tables;
}

}  // namespace dotkiln
