// The PCF font dotkiln writes beside the BDF font, read back by Debian's
// pcf2bdf: the same glyphs, metrics and properties.
#include "fontbuilder/pcf_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// What must survive the round trip: the properties and each glyph's record,
// from STARTCHAR to ENDCHAR, with bitmap rows in upper case.
std::vector<std::string> records_of(const std::string& bdf) {
  std::vector<std::string> kept;
  std::istringstream lines(bdf);
  std::string line;
  bool wanted = false;
  bool bitmap = false;
  while (std::getline(lines, line)) {
    if (line.starts_with("STARTCHAR") || line.starts_with("STARTPROPERTIES")) wanted = true;
    if (line.starts_with("ENDCHAR")) bitmap = false;
    if (bitmap)
      for (char& c : line)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (wanted && !line.starts_with("STARTPROPERTIES")) kept.push_back(line);
    if (line.starts_with("BITMAP")) bitmap = true;
    if (line.starts_with("ENDCHAR") || line.starts_with("ENDPROPERTIES")) wanted = false;
  }
  return kept;
}

// Half and full widths, a glyph smaller than its cell and offset in it, a
// row wider than a byte, a code point held twice (the first is the one
// encoded) and one above the two-byte range.
constexpr const char* small_bdf = R"(STARTFONT 2.1
FONT -dotkiln-Kiln Test-Medium-R-Normal--8-80-72-72-C-80-ISO10646-1
SIZE 8 72 72
FONTBOUNDINGBOX 10 8 0 -1
STARTPROPERTIES 5
FAMILY_NAME "Kiln Test"
PIXEL_SIZE 8
FONT_ASCENT 7
FONT_DESCENT 1
CHARSET_REGISTRY "ISO10646"
ENDPROPERTIES
CHARS 4
STARTCHAR 0041
ENCODING 65
SWIDTH 500 0
DWIDTH 4 0
BBX 3 3 1 0
BITMAP
40
A0
E0
ENDCHAR
STARTCHAR 4E9C
ENCODING 20124
SWIDTH 1000 0
DWIDTH 10 0
BBX 10 8 0 -1
BITMAP
FFC0
8040
8040
9E40
8040
8040
8040
FFC0
ENDCHAR
STARTCHAR 4E9C.1
ENCODING 20124
SWIDTH 1000 0
DWIDTH 10 0
BBX 1 1 0 0
BITMAP
80
ENDCHAR
STARTCHAR 20B9F
ENCODING 133023
SWIDTH 1000 0
DWIDTH 10 0
BBX 2 2 0 0
BITMAP
C0
40
ENDCHAR
ENDFONT
)";

TEST(PcfFile, Pcf2bdfReadsBackTheBdfFontsGlyphsAndProperties_NeedsLinuxTools) {
  if (testing::on_windows) GTEST_SKIP() << "runs Debian's pcf2bdf";
  TempDir dir;
  write_file(dir.file("font.pcf"), pcf_of_bdf(small_bdf));
  const testing::ProgramResult back =
      testing::run_program_at("/usr/bin/pcf2bdf", {"-o", dir.file("back.bdf"), dir.file("font.pcf")}, dir.path());
  ASSERT_EQ(back.status, 0) << back.err;
  // What an X client can reach: the first glyph of each code point up to
  // U+FFFF (the second 亜 and U+20B9F have no code in PCF's two-byte table).
  std::vector<std::string> want = records_of(small_bdf);
  want.resize(static_cast<std::size_t>(std::find(want.begin(), want.end(), "STARTCHAR 4E9C.1") - want.begin()));
  EXPECT_EQ(records_of(read_file(dir.file("back.bdf"))), want);
  EXPECT_EQ(pcf_of_bdf(small_bdf), pcf_of_bdf(small_bdf));
}

TEST(PcfFile, RefusesABdfFontItCannotRead) {
  for (const char* bdf : {"STARTFONT 2.1\nSTARTCHAR a\nBBX 1 x 0 0\n", "STARTFONT 2.1\nSTARTCHAR a\nBITMAP\n80\n",
                          "STARTPROPERTIES 1\nFAMILY_NAME \"open\n"}) {
    EXPECT_THROW(pcf_of_bdf(bdf), std::invalid_argument) << bdf;
  }
}

}  // namespace
}  // namespace dotkiln
