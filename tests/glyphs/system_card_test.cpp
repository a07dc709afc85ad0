#include "glyphs/system_card.hpp"

#include <gtest/gtest.h>

#include "cmd/run_params.hpp"
#include "cmd/stop.hpp"

namespace dotkiln {
namespace {

// An image with the version code: JMP at 0x5A to `target`, where LDX and LDY
// take the major and minor bytes from `major_at` and `minor_at`.
Bytes version_image(std::size_t size, unsigned target, unsigned major_at, unsigned minor_at, int major, int minor) {
  Bytes b(size, '\0');
  auto put = [&](std::size_t offset, int value) {
    if (offset < b.size()) b[offset] = static_cast<char>(value);
  };
  put(0x5A, 0x4C);
  put(0x5B, target & 0xFF);
  put(0x5C, target >> 8);
  if (target >= 0xE000) {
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
  const Case cases[] = {{0x03, 0x00, "3.0"}, {0x01, 0x00, "1.0"},  {0x02, 0x10, "2.1"},  {0x03, 0x05, "3.05"},
                        {0x03, 0x0A, "3.0a"}, {0x10, 0x00, "10.0"}, {0x00, 0x00, "0.0"}, {0xFF, 0xFF, "ff.ff"}};
  for (const Case& k : cases) {
    EXPECT_EQ(getver(version_image(0x40000, 0xE100, 0xE200, 0xE201, k.major, k.minor)), k.text) << k.text;
  }
}

TEST(Getver, NoVersionWithoutTheCodeOrOutsideTheImage) {
  Bytes good = version_image(0x1000, 0xE100, 0xE200, 0xE201, 3, 0);
  ASSERT_EQ(getver(good), "3.0");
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
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(getver(cases[i]), "") << "case " << i;
  // The last byte of the image is still inside it.
  EXPECT_EQ(getver(version_image(0x1000, 0xE100, 0xEFFF, 0xEFFE, 2, 0x10)), "2.1");
}

std::string rows_of(const GlyphPattern& c) {
  std::string text;
  for (const auto& row : c) {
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
  verbose_mode = false;
  GlyphPattern c;  // shaped by the decoder
  create_pattern_pce12(Bytes(18, '\xFF'), 0, c);
  EXPECT_EQ(rows_of(c), repeated_rows(12, "111111111111"));
  Bytes record = Bytes(4, '\x55') + Bytes(18, '\0');
  record[4] = '\x80';
  record[5] = '\x0F';
  record[6] = '\x01';
  create_pattern_pce12(record, 4, c);  // the same pattern is refilled, not cleared first
  EXPECT_EQ(rows_of(c), "100000000000\n111100000001\n" + repeated_rows(10, "000000000000"));
}

TEST(CreatePattern, SixteenDotRecords) {
  verbose_mode = false;
  GlyphPattern c = make_pattern(16, 16);
  Bytes record(32, '\0');
  record[0] = '\x80';
  record[1] = '\x01';
  record[30] = '\x3C';
  record[31] = '\xF0';
  create_pattern_pce16(record, 0, c);
  EXPECT_EQ(rows_of(c), "1000000000000001\n" + repeated_rows(14, std::string(16, '0')) + "0011110011110000\n");
}

TEST(CreatePattern, RecordOutsideTheImageIsAnErrorStop) {
  verbose_mode = false;
  GlyphPattern c;
  const Bytes b(40, '\0');
  for (std::int64_t pos : {std::int64_t{23}, std::int64_t{-1}, std::int64_t{40}}) {
    EXPECT_THROW(create_pattern_pce12(b, pos, c), Stop) << pos;
  }
  EXPECT_NO_THROW(create_pattern_pce12(b, 22, c));
  EXPECT_THROW(create_pattern_pce16(b, 9, c), Stop);
  EXPECT_NO_THROW(create_pattern_pce16(b, 8, c));
}

TEST(CreatePattern, VerboseDumpShowsTheDecodedRowsAndAnEmptyLine) {
  GlyphPattern c;
  verbose_mode = true;
  ::testing::internal::CaptureStdout();
  create_pattern_pce12(Bytes(18, '\xFF'), 0, c);
  create_pattern_pce16(Bytes(32, '\0'), 0, c);
  std::string out = ::testing::internal::GetCapturedStdout();
  verbose_mode = false;
  EXPECT_EQ(out, repeated_rows(12, "111111111111") + "\n" + repeated_rows(16, std::string(16, '0')) + "\n");

  ::testing::internal::CaptureStdout();
  create_pattern_pce12(Bytes(18, '\xFF'), 0, c);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(RecordLayout, StartOffsetsAndSizesNeeded) {
  EXPECT_EQ(glyph_start_offset(font16), 0x10000);
  EXPECT_EQ(image_size_needed(font16), 0x2AB40);
  for (FontSize type : {font12, font12a8, font16k12}) {
    EXPECT_EQ(glyph_start_offset(type), 0x30000);
    EXPECT_EQ(image_size_needed(type), 0x3F054);
  }
}

}  // namespace
}  // namespace dotkiln
