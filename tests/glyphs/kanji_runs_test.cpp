#include "glyphs/kanji_runs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cmd/run_params.hpp"
#include "cmd/stop.hpp"
#include "mapping/code_maps.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::list_dir;
using testing::read_file;
using testing::TempDir;

// Runs out_pce/out_extra against a fresh BDF file and tile directory.
class KanjiRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    verbose_mode = false;
    c2u_mapping.clear();
    pbm_dir = dir.file("tiles");
    ::mkdir(pbm_dir.c_str(), 0777);
    writer = create_buffered_output(dir.file("out.bdf"));
  }
  void TearDown() override { c2u_mapping.clear(); }
  std::string bdf() {
    writer->close();
    return read_file(dir.file("out.bdf"));
  }
  std::vector<std::string> startchars() {
    std::vector<std::string> codes;
    std::string text = bdf();
    for (std::size_t at = text.find("STARTCHAR "); at != std::string::npos; at = text.find("STARTCHAR ", at + 1)) {
      codes.push_back(text.substr(at + 10, text.find('\n', at) - at - 10));
    }
    return codes;
  }
  TempDir dir;
  std::unique_ptr<BufferedWriter> writer;
};

TEST(NextJisCode, StepsToCell21OfTheNextRowAfterCell7E) {
  EXPECT_EQ(next_jis_code(0x2121), 0x2122);
  EXPECT_EQ(next_jis_code(0x217D), 0x217E);
  EXPECT_EQ(next_jis_code(0x217E), 0x2221);
  EXPECT_EQ(next_jis_code(0x307E), 0x3121);
  EXPECT_EQ(next_jis_code(0x4F52), 0x4F53);
}

TEST_F(KanjiRuns, CodesStepAcrossRowsAndMissingCodesGiveCodePointZero) {
  font_type = font12;
  c2u_mapping = {{0x217D, 0xFF5C}, {0x2221, 0x25C6}};
  std::int64_t pos = 18;
  out_pce(Bytes(18 * 4, '\0'), pos, 0x217D, 3, *writer);
  EXPECT_EQ(pos, 18 * 4);
  EXPECT_EQ(startchars(), (std::vector<std::string>{"ff5c", "0000", "25c6"}));
  EXPECT_EQ(list_dir(pbm_dir), (std::vector<std::string>{"u0000.pbm", "u25c6.pbm", "uff5c.pbm"}));
}

TEST_F(KanjiRuns, CountZeroWritesNothing) {
  font_type = font16;
  std::int64_t pos = 32;
  out_pce(Bytes(32, '\0'), pos, 0x2121, 0, *writer);
  EXPECT_EQ(pos, 32);
  EXPECT_EQ(bdf(), "");
  EXPECT_TRUE(list_dir(pbm_dir).empty());
}

TEST_F(KanjiRuns, RunPastTheImageStopsBeforeWritingAnything) {
  for (FontSize type : {font12, font16}) {
    font_type = type;
    const int size = type == font16 ? 32 : 18;
    for (std::int64_t start : {std::int64_t{size}, std::int64_t{-size}}) {
      std::int64_t pos = start;
      try {
        out_pce(Bytes(static_cast<std::size_t>(size) * 3, '\0'), pos, 0x2121, 3, *writer);
        FAIL() << "no stop";
      } catch (const Stop& stop) {
        EXPECT_EQ(stop.kind, StopKind::error);
        EXPECT_NE(stop.text.find(std::to_string(size * 3) + " bytes"), std::string::npos) << stop.text;
      }
      EXPECT_EQ(pos, start);
    }
  }
  EXPECT_EQ(bdf(), "");
  EXPECT_TRUE(list_dir(pbm_dir).empty());
}

TEST_F(KanjiRuns, TwelveRunsEndAtTheSizeTheImageNeeds) {
  for (const KanjiRun& run : kanji_runs) {
    for (std::int32_t code = run.start_code, n = 0; n < run.count; ++n, code = next_jis_code(code)) {
      c2u_mapping[static_cast<std::uint32_t>(code)] = static_cast<std::uint32_t>(code);
    }
  }
  for (FontSize type : {font16, font12}) {
    TempDir tiles;  // every tile a new file: replacing thousands of files is slow on some file systems
    pbm_dir = tiles.path();
    font_type = type;
    std::int64_t pos_image = glyph_start_offset(type);
    Bytes image(static_cast<std::size_t>(image_size_needed(type)), '\0');
    for (const KanjiRun& run : kanji_runs) out_pce(image, pos_image, run.start_code, run.count, *writer);
    EXPECT_EQ(pos_image, type == font16 ? 0x2AB40 : 0x3F054);
    out_extra(*writer);
    EXPECT_EQ(pos_image, type == font16 ? 0x2AB40 : 0x3F054);
    EXPECT_EQ(list_dir(tiles.path()).size(), 3418u + 1);
  }
}

std::string bitmap_of(const std::string& record) {
  std::size_t start = record.find("BITMAP\n") + 7;
  return record.substr(start, record.find("ENDCHAR") - start);
}

TEST_F(KanjiRuns, Font16k12PlacesElevenColumnsInTheSixteenDotCell) {
  font_type = font16k12;
  std::int64_t pos = 0;
  Bytes image = Bytes(18, '\xFF') + Bytes(18, '\0');
  for (int k = 0; k < 6; ++k) {  // cell 11 of every row in the second record
    image[18 + 3 * k + 1] = '\x10';
    image[18 + 3 * k + 2] = '\x01';
  }
  c2u_mapping = {{0x2121, 0x3000}, {0x2122, 0x3001}};
  verbose_mode = true;
  ::testing::internal::CaptureStdout();
  out_pce(image, pos, 0x2121, 2, *writer);
  std::string dump = ::testing::internal::GetCapturedStdout();
  verbose_mode = false;

  std::string text = bdf();
  std::string full = "0000\n0000\n";
  for (int r = 2; r <= 13; ++r) full += "3ff8\n";
  full += "0000\n0000\n";
  EXPECT_EQ(bitmap_of(text), full);
  std::string blank;
  for (int r = 0; r < 16; ++r) blank += "0000\n";
  EXPECT_EQ(bitmap_of(text.substr(text.find("STARTCHAR 3001"))), blank);
  EXPECT_NE(text.find("BBX 16 16 0 -2"), std::string::npos);
  EXPECT_NE(read_file(pbm_dir + "/u3000.pbm").find("P1\n64 64\n"), std::string::npos);
  // The dump shows the glyphs as decoded, 12 by 12.
  std::string expected_dump;
  for (int i = 0; i < 12; ++i) expected_dump += "111111111111\n";
  expected_dump += "\n";
  for (int i = 0; i < 12; ++i) expected_dump += "000000000001\n";
  expected_dump += "\n";
  EXPECT_EQ(dump, expected_dump);
}

TEST_F(KanjiRuns, ExtraGlyphInEachFontType) {
  const std::string extra12 = "0000\n7c20\n0420\n0420\n0420\n0420\n7fe0\n4400\n4400\n4400\n4400\n47e0\n";
  const std::string extra16 =
      "3f80\n0081\n0081\n0081\n0081\n0081\n0081\n7fff\n4080\n4080\n4080\n4080\n4080\n4080\n4080\n00fe\n";
  const std::string extra_k12 =
      "0000\n0000\n0000\n1f08\n0108\n0108\n0108\n0108\n1ff8\n1100\n1100\n1100\n1100\n11f8\n0000\n0000\n";
  struct Case {
    FontSize type;
    const std::string& bitmap;
    const char* size_lines;
  };
  const Case cases[] = {{font12, extra12, "DWIDTH 12 0\nBBX 12 12 0 -2\n"},
                        {font12a8, extra12, "DWIDTH 12 0\nBBX 12 12 0 -2\n"},
                        {font16, extra16, "DWIDTH 16 0\nBBX 16 16 0 -2\n"},
                        {font16k12, extra_k12, "DWIDTH 16 0\nBBX 16 16 0 -2\n"}};
  c2u_mapping = {{0x5244, 0x5F0C}};
  for (const Case& k : cases) {
    TempDir out;
    std::unique_ptr<BufferedWriter> w = create_buffered_output(out.file("extra.bdf"));
    font_type = k.type;
    pbm_dir = out.path();
    out_extra(*w);
    w->close();
    EXPECT_EQ(read_file(out.file("extra.bdf")), std::string("STARTCHAR 5f0c\nENCODING 24332\nSWIDTH 1024 0\n") +
                                                     k.size_lines + "BITMAP\n" + k.bitmap + "ENDCHAR\n")
        << k.type;
    EXPECT_EQ(list_dir(out.path()), (std::vector<std::string>{"extra.bdf", "u5f0c.pbm"}));
  }
}

}  // namespace
}  // namespace dotkiln
