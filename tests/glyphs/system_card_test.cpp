/*
 * Tests for reading a version text out of a system card image and for unpacking its 12-dot and
 * 16-dot glyph records. The version tests patch a few instructions into a blank image, then
 * damage, cut or misdirect them and expect an empty text. The glyph tests turn a decoded pattern
 * into lines of 0 and 1, so that a mismatch can be read row by row.
 */
#include "glyphs/system_card.hpp"

#include <gtest/gtest.h>

#include "mapping/font_type.hpp"
#include "platform/stop.hpp"

namespace dotkiln {
namespace {

// An image with the version code: JMP at 0x5A to `target`, where LDX and LDY
// take the major and minor bytes from `major_at` and `minor_at`.
Bytes version_image(std::size_t size, unsigned target, unsigned major_at, unsigned minor_at, int major, int minor) {
  Bytes b(size, '\0');
  // Writes past the end are dropped, so a case can aim an address outside a small image and the
  // helper still builds it.
  auto put = [&](std::size_t offset, int value) {
    if (offset < b.size()) b[offset] = static_cast<char>(value);
  };
  put(0x5A, 0x4C);
  // Addresses are stored low byte first: 0xE100 becomes 0x00 at 0x5B and 0xE1 at 0x5C.
  put(0x5B, target & 0xFF);
  put(0x5C, target >> 8);
  if (target >= 0xE000) {
    // Offset 0 of the image stands at address 0xE000, so target 0xE100 puts the LDX at offset
    // 0x100 and the LDY at 0x103.
    std::size_t o = target - 0xE000;
    put(o, 0xAE);
    put(o + 1, major_at & 0xFF);
    put(o + 2, major_at >> 8);
    put(o + 3, 0xAC);
    put(o + 4, minor_at & 0xFF);
    put(o + 5, minor_at >> 8);
  }
  if (major_at >= 0xE000) put(major_at - 0xE000, major);
  if (minor_at >= 0xE000) put(minor_at - 0xE000, minor);
  return b;
}

TEST(Getver, FormatsMajorAndMinorBytes) {
  struct Case {
    int major, minor;
    const char* text;
  };
  // Both bytes are shown in hex. A minor byte whose low digit is 0 loses that digit, so 0x10 gives
  // "2.1", while 0x05 keeps its leading zero as "3.05".
  const Case cases[] = {{0x03, 0x00, "3.0"}, {0x01, 0x00, "1.0"},  {0x02, 0x10, "2.1"},  {0x03, 0x05, "3.05"},
                        {0x03, 0x0A, "3.0a"}, {0x10, 0x00, "10.0"}, {0x00, 0x00, "0.0"}, {0xFF, 0xFF, "ff.ff"}};
  for (const Case& k : cases) {
    EXPECT_EQ(card_version(version_image(0x40000, 0xE100, 0xE200, 0xE201, k.major, k.minor)), k.text) << k.text;
  }
}

TEST(Getver, NoVersionWithoutTheCodeOrOutsideTheImage) {
  Bytes good = version_image(0x1000, 0xE100, 0xE200, 0xE201, 3, 0);
  // The undamaged image has to give a version first; otherwise the empty results below would prove
  // nothing.
  ASSERT_EQ(card_version(good), "3.0");
  Bytes no_jmp = good;
  no_jmp[0x5A] = 0x4D;
  Bytes no_ldx = good;
  no_ldx[0x100] = 0xAD;
  Bytes no_ldy = good;
  no_ldy[0x103] = 0xAD;
  const Bytes cases[] = {
      no_jmp, no_ldx, no_ldy,
      Bytes(), Bytes(0x5A, '\0'), good.substr(0, 0x5B), good.substr(0, 0x5C),  // cut inside the JMP
      good.substr(0, 0x100), good.substr(0, 0x103), good.substr(0, 0x105),     // cut inside LDX / LDY
      good.substr(0, 0x201),                                                   // minor byte missing
      version_image(0x1000, 0xDFFF, 0xE200, 0xE201, 3, 0),                     // target below 0xE000
      version_image(0x1000, 0xF000, 0xE200, 0xE201, 3, 0),                     // target past the end
      version_image(0x1000, 0xE100, 0x0200, 0xE201, 3, 0),                     // major address below 0xE000
      version_image(0x1000, 0xE100, 0xE200, 0xFFFF, 3, 0),                     // minor address past the end
      version_image(0x1000, 0xEFFD, 0xE200, 0xE201, 3, 0),                     // LDY operand past the end
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(card_version(cases[i]), "") << "case " << i;
  // The last byte of the image is still inside it.
  EXPECT_EQ(card_version(version_image(0x1000, 0xE100, 0xEFFF, 0xEFFE, 2, 0x10)), "2.1");
}

std::string rows_of(const GlyphPattern& pattern) {
  std::string text;
  for (const auto& row : pattern) {
    for (std::uint8_t cell : row) text += static_cast<char>('0' + cell);
    text += '\n';
  }
  return text;
}

std::string repeated_rows(int rows, const std::string& row) {
  std::string text;
  for (int i = 0; i < rows; ++i) text += row + "\n";
  return text;
}

TEST(CreatePattern, TwelveDotRecords) {
  GlyphPattern pattern;  // shaped by the decoder
  // A record is 12 rows of 12 bits without padding: 144 bits, or 18 bytes. All ones come first so
  // that a cell left over from this call would show up in the second one.
  decode_record_12(Bytes(18, '\xFF'), 0, pattern);
  EXPECT_EQ(rows_of(pattern), repeated_rows(12, "111111111111"));
  Bytes record = Bytes(4, '\x55') + Bytes(18, '\0');
  // Two rows share three bytes: 80 0F 01 splits into 0x800 and 0xF01. The four 0x55 bytes in front
  // would appear in the rows if the position were ignored.
  record[4] = '\x80';
  record[5] = '\x0F';
  record[6] = '\x01';
  decode_record_12(record, 4, pattern);  // the same pattern is refilled, not cleared first
  EXPECT_EQ(rows_of(pattern), "100000000000\n111100000001\n" + repeated_rows(10, "000000000000"));
}

TEST(CreatePattern, SixteenDotRecords) {
  GlyphPattern pattern = make_pattern(16, 16);
  Bytes record(32, '\0');
  // Each row takes two bytes, so bytes 0 and 1 are the first row and 30 and 31 the last; 3C F0
  // reads as 0011110011110000.
  record[0] = '\x80';
  record[1] = '\x01';
  record[30] = '\x3C';
  record[31] = '\xF0';
  decode_record_16(record, 0, pattern);
  EXPECT_EQ(rows_of(pattern), "1000000000000001\n" + repeated_rows(14, std::string(16, '0')) + "0011110011110000\n");
}

TEST(CreatePattern, RecordOutsideTheImageIsAnErrorStop) {
  GlyphPattern pattern;
  const Bytes image(40, '\0');
  // The last 18-byte record that fits in 40 bytes starts at 22, since 22 + 18 = 40, so 23 is one
  // too far. For a 32-byte record the last start is 8.
  for (std::int64_t position : {std::int64_t{23}, std::int64_t{-1}, std::int64_t{40}}) {
    EXPECT_THROW(decode_record_12(image, position, pattern), Stop) << position;
  }
  EXPECT_NO_THROW(decode_record_12(image, 22, pattern));
  EXPECT_THROW(decode_record_16(image, 9, pattern), Stop);
  EXPECT_NO_THROW(decode_record_16(image, 8, pattern));
}

TEST(RecordLayout, StartOffsetsAndSizesNeeded) {
  EXPECT_EQ(font_type_row(FontType::font16).glyph_start_offset, 0x10000);
  // From 0x10000 this leaves 0x1AB40 bytes, or 3418 records of 32 bytes. The types below need
  // 0xF054 bytes from 0x30000, which is 3418 records of 18 bytes.
  EXPECT_EQ(image_size_needed(font_type_row(FontType::font16)), 0x2AB40);
  for (FontType type : {FontType::font12, FontType::font12a8, FontType::font16k12}) {
    EXPECT_EQ(font_type_row(type).glyph_start_offset, 0x30000) << font_type_row(type).short_name;
    EXPECT_EQ(image_size_needed(font_type_row(type)), 0x3F054) << font_type_row(type).short_name;
  }
}

}  // namespace
}  // namespace dotkiln
