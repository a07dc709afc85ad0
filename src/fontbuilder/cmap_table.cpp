#include <stdexcept>

#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {
namespace {

// Runs of consecutive code points mapped to consecutive glyphs.
struct CharacterRun {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::uint16_t glyph = 0;  // of `first`
};

std::vector<CharacterRun> runs_of(const FontLayout& layout) {
  std::vector<CharacterRun> runs;
  for (const auto& [code, glyph] : layout.character_map) {
    if (!runs.empty() && runs.back().last + 1 == code &&
        runs.back().glyph + (code - runs.back().first) == glyph) {
      runs.back().last = code;
      continue;
    }
    runs.push_back({code, code, glyph});
  }
  return runs;
}

// A run of consecutive BMP code points: one format 4 segment, by idDelta
// when its glyphs are consecutive too, else through the glyph array.
struct Segment {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::vector<std::uint16_t> glyphs;
  bool consecutive() const {
    for (std::size_t i = 1; i < glyphs.size(); ++i)
      if (glyphs[i] != glyphs[0] + i) return false;
    return true;
  }
};

// Format 4: the BMP, and the closing segment at U+FFFF.
std::string segment_subtable(const FontLayout& layout) {
  std::vector<Segment> segments;
  for (const auto& [code, glyph] : layout.character_map) {
    if (code >= 0xFFFF) break;
    if (segments.empty() || segments.back().last + 1 != code) segments.push_back({code, code, {}});
    segments.back().last = code;
    segments.back().glyphs.push_back(glyph);
  }
  segments.push_back({0xFFFF, 0xFFFF, {0}});
  const auto count = static_cast<unsigned>(segments.size());
  std::size_t array_size = 0;
  for (const Segment& segment : segments)
    if (!segment.consecutive()) array_size += segment.glyphs.size();
  const std::size_t length = 16 + 8 * segments.size() + 2 * array_size;
  if (length > 0xFFFF) throw std::invalid_argument("more code points than a format 4 character map holds");
  std::string out;
  put_u16(out, 4);
  put_u16(out, static_cast<unsigned>(length));
  put_u16(out, 0);  // language
  put_u16(out, count * 2);
  put_search_fields(out, count, 2);
  for (const Segment& segment : segments) put_u16(out, segment.last);
  put_u16(out, 0);  // reservedPad
  for (const Segment& segment : segments) put_u16(out, segment.first);
  for (const Segment& segment : segments) {
    const bool by_delta = segment.consecutive();
    put_u16(out, segment.first == 0xFFFF ? 1u : by_delta ? (segment.glyphs[0] - segment.first) & 0xFFFF : 0u);
  }
  std::string glyph_array;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].consecutive()) {
      put_u16(out, 0);
      continue;
    }
    // From this idRangeOffset entry to the segment's first entry in the array.
    put_u16(out, static_cast<unsigned>(2 * (segments.size() - i) + glyph_array.size()));
    for (const std::uint16_t glyph : segments[i].glyphs) put_u16(glyph_array, glyph);
  }
  return out + glyph_array;
}

// Format 12: every code point, one group per run.
std::string group_subtable(const FontLayout& layout) {
  const std::vector<CharacterRun> runs = runs_of(layout);
  std::string out;
  put_u16(out, 12);
  put_u16(out, 0);
  put_u32(out, static_cast<std::uint32_t>(16 + 12 * runs.size()));
  put_u32(out, 0);  // language
  put_u32(out, static_cast<std::uint32_t>(runs.size()));
  for (const CharacterRun& run : runs) {
    put_u32(out, run.first);
    put_u32(out, run.last);
    put_u32(out, run.glyph);
  }
  return out;
}

}  // namespace

// Format 4 under Unicode BMP (0/3) and Windows BMP (3/1); when a code point
// lies above U+FFFF also format 12 under Unicode full (0/4) and Windows full
// (3/10).
std::string cmap_table(const FontLayout& layout) {
  const bool beyond_bmp = !layout.character_map.empty() && layout.character_map.back().first > 0xFFFF;
  const std::string segments = segment_subtable(layout);
  const std::string groups = beyond_bmp ? group_subtable(layout) : std::string();
  struct Record {
    unsigned platform;
    unsigned encoding;
    bool full;
  };
  std::vector<Record> records = {{0, 3, false}, {3, 1, false}};
  if (beyond_bmp) records = {{0, 3, false}, {0, 4, true}, {3, 1, false}, {3, 10, true}};
  std::string out;
  put_u16(out, 0);
  put_u16(out, static_cast<unsigned>(records.size()));
  const auto segments_at = static_cast<std::uint32_t>(4 + 8 * records.size());
  const auto groups_at = static_cast<std::uint32_t>(segments_at + segments.size());
  for (const Record& record : records) {
    put_u16(out, record.platform);
    put_u16(out, record.encoding);
    put_u32(out, record.full ? groups_at : segments_at);
  }
  return out + segments + groups;
}

}  // namespace dotkiln
