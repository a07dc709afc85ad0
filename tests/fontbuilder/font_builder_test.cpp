// dotkiln's own font builder: the bytes it gives, and what real font clients
// (the OpenType Sanitizer, fontTools, FreeType, fontconfig) read from them.
#include "fontbuilder/font_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/glyph_picture.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

using testing::pattern_of;

// A full-width square: a frame with a hole, and a diagonal of pixels that
// meet only at their corners.
GlyphPattern framed_diagonal(int size) {
  GlyphPattern pattern = make_pattern(size, size);
  for (int i = 0; i < size; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const auto last = static_cast<std::size_t>(size - 1);
    pattern[0][at] = pattern[last][at] = pattern[at][0] = pattern[at][last] = 1;
    if (i >= 3 && i <= size - 4) pattern[at][at] = 1;
  }
  return pattern;
}

// A small font of the given pixel size with what the builder must get
// right: a blank space, a letter smaller than its cell and offset in it, a
// descender, a full-width glyph, a code point held twice (the first counts),
// neighbouring code points whose glyphs are not neighbours, a code point
// above U+FFFF, and a run of full-width glyphs of one size.
FontSource small_source(int pixel_size) {
  const int half = pixel_size / 2;
  const int descent = 2;
  FontSource source;
  source.family_name = "Kiln Test " + std::to_string(pixel_size);
  source.full_name = source.family_name + " Regular";
  source.postscript_name = "KilnTest" + std::to_string(pixel_size) + "-Regular";
  source.version = "1.5";
  source.pixel_size = pixel_size;
  source.ascent = pixel_size - descent;
  source.descent = descent;
  source.made_at = 1700000000;
  source.glyphs = {
      {0x20, half, 0, -descent, make_pattern(pixel_size, half)},
      {0x41, half, 1, 0, pattern_of({"..#..", ".#.#.", "#...#", "#####", "#...#", "#...#"})},
      {0x67, half, 0, -descent, pattern_of({".###.", "#...#", "#...#", ".####", "....#", "####."})},
      {0x4E9C, pixel_size, 0, -descent, framed_diagonal(pixel_size)},
      {0x4E9C, pixel_size, 0, -descent, pattern_of({"#"})},
      {0x3042, pixel_size, 2, 0, pattern_of({"#.#", ".#."})},
      {0x3041, pixel_size, 2, 0, pattern_of({".#.", "#.#"})},
      {0x20B9F, pixel_size, 1, -1, pattern_of({"##.##", "#.#.#", "##.##"})},
  };
  // A run of glyphs of one size and place, as a card's kanji are: the
  // strike stores their metrics once.
  for (int i = 0; i < 5; ++i) {
    GlyphPattern pattern = make_pattern(pixel_size, pixel_size);
    for (int row = i; row < pixel_size; row += 3)
      std::fill_n(pattern[static_cast<std::size_t>(row)].begin(), pixel_size - i, std::uint8_t{1});
    source.glyphs.push_back({0x4E00 + i, pixel_size, 0, -descent, pattern});
  }
  return source;
}

// What tools/checks/check_built_font.py compares the fonts with: each code point's
// first glyph.
std::string expectations(const FontSource& source) {
  std::string text = "pixel_size " + std::to_string(source.pixel_size) + "\nascent " +
                     std::to_string(source.ascent) + "\ndescent " + std::to_string(source.descent) +
                     "\nfamily " + source.family_name + "\nspacing dual\n";
  std::vector<std::int32_t> seen;
  for (const FontGlyph& glyph : source.glyphs) {
    if (std::find(seen.begin(), seen.end(), glyph.code_point) != seen.end()) continue;
    seen.push_back(glyph.code_point);
    char code[16];
    std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(glyph.code_point));
    std::string rows;
    for (const auto& cells : glyph.pattern) {
      if (!rows.empty()) rows += '|';
      for (const std::uint8_t cell : cells) rows += cell != 0 ? '#' : '.';
    }
    text += "glyph " + std::string(code) + " " + std::to_string(glyph.advance) + " " + std::to_string(glyph.x_offset) +
            " " + std::to_string(glyph.y_offset) + " " + (rows.empty() ? "-" : rows) + "\n";
  }
  return text;
}

TEST(FontBuilder, RealClientsReadBothFontsAsTheSource_NeedsLinuxTools) {
  if (testing::on_windows) GTEST_SKIP() << "runs Debian's ots-sanitize, fontTools, FreeType and fontconfig";
  for (const int pixel_size : {12, 16}) {
    SCOPED_TRACE(pixel_size);
    TempDir dir;
    const FontSource source = small_source(pixel_size);
    write_file(dir.file("font.ttf"), build_truetype_font(source));
    write_file(dir.file("font.otb"), build_bitmap_only_font(source));
    write_file(dir.file("expected.txt"), expectations(source));
    const std::vector<std::string> args = {DOTKILN_SOURCE_DIR "/tools/checks/check_built_font.py", dir.file("font.ttf"),
                                           dir.file("font.otb"), dir.file("expected.txt"), dir.file("report.txt")};
    const testing::ProgramResult check = testing::run_program_at("/usr/bin/python3", args, dir.path());
    EXPECT_EQ(check.status, 0) << check.out << check.err << "\n" << read_file(dir.file("report.txt"));
  }
}

// head.created and head.modified, seconds since 1904, read from the font's bytes.
std::int64_t head_dates(const std::string& font) {
  const auto byte = [&](std::size_t at) { return static_cast<std::uint64_t>(static_cast<unsigned char>(font.at(at))); };
  const std::size_t tables = byte(4) << 8 | byte(5);
  for (std::size_t record = 12; record < 12 + 16 * tables; record += 16) {
    if (font.compare(record, 4, "head") != 0) continue;
    const std::size_t head = byte(record + 8) << 24 | byte(record + 9) << 16 | byte(record + 10) << 8 | byte(record + 11);
    std::uint64_t created = 0;
    std::uint64_t modified = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      created = created << 8 | byte(head + 20 + i);
      modified = modified << 8 | byte(head + 28 + i);
    }
    return created == modified ? static_cast<std::int64_t>(created) : -1;
  }
  return -1;
}

TEST(FontBuilder, SameSourceSameBytesDatedByTheSourceNotTheClock) {
  const FontSource source = small_source(16);
  const std::string truetype = build_truetype_font(source);
  const std::string bitmap_only = build_bitmap_only_font(source);
  EXPECT_EQ(build_truetype_font(source), truetype);
  EXPECT_EQ(build_bitmap_only_font(source), bitmap_only);
  const std::int64_t from_1904 = source.made_at + 2082844800;  // head counts from 1904, made_at from 1970
  EXPECT_EQ(head_dates(truetype), from_1904);
  EXPECT_EQ(head_dates(bitmap_only), from_1904);
}

TEST(FontBuilder, RefusesAPixelSizeTheStrikeCannotHold) {
  for (const int pixel_size : {0, -16, 256, 1537}) {
    FontSource source = small_source(16);
    source.pixel_size = pixel_size;
    EXPECT_THROW(build_truetype_font(source), std::invalid_argument) << pixel_size;
    EXPECT_THROW(build_bitmap_only_font(source), std::invalid_argument) << pixel_size;
  }
}

}  // namespace
}  // namespace dotkiln
