// Whole runs of the built program over a synthetic full-size System Card
// image whose records encode their own index, one per font type, and the
// ways such a run can fail while writing the kanji glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>

#include "platform/path_join.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::list_dir;
using testing::read_file;
using testing::run_dotkiln_program;
using testing::TempDir;
using testing::write_file;

// The stored record and the written cell are separate choices: font16k12 reads 18-byte records but
// writes glyphs of 16 by 16.
struct TypeCase {
  const char* option;
  bool sixteen_records;  // 32-byte records from 0x10000, else 18-byte records from 0x30000
  int cells;             // width and height of the glyphs written
  // The 12-dot rows are put into the 16-dot cell, without their cell 11.
  bool twelve_in_sixteen;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of TypeCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const TypeCase& type, std::ostream* out) { *out << "font type " << type.option; }

const TypeCase font12_case{"12", false, 12, false};
const TypeCase font16_case{"16", true, 16, false};
const TypeCase font12a8_case{"12a8", false, 12, false};
const TypeCase font16k12_case{"16k12", false, 16, true};

constexpr int glyph_count = 3418;
constexpr std::uint32_t hole = 0x2225;  // left out of the table: written under code point 0

// The number of digits is a minimum: hex(0x41, 4) is "0041", while hex(0xF2121, 4) keeps all five
// digits, "f2121".
std::string hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

// The JIS codes of the records, run by run, stepped by row and cell.
std::vector<std::uint32_t> record_codes() {
  // The counts add up to glyph_count. The last run is the one that crosses rows: 2965 is 31 full
  // rows of 94 and 51 cells more, so it ends at 0x4F53.
  const std::pair<std::uint32_t, int> runs[] = {{0x2121, 94}, {0x2221, 14}, {0x2330, 10}, {0x2341, 26},
                                                {0x2361, 26}, {0x2421, 83}, {0x2521, 86}, {0x2621, 24},
                                                {0x2641, 24}, {0x2721, 33}, {0x2751, 33}, {0x3021, 2965}};
  std::vector<std::uint32_t> codes;
  for (auto [start, count] : runs) {
    std::uint32_t row = start >> 8, cell = start & 0xFF;
    for (int n = 0; n < count; ++n) {
      codes.push_back(row * 256 + cell);
      if (++cell > 0x7E) {
        ++row;
        cell = 0x21;
      }
    }
  }
  return codes;
}

// Adding 0xF0000 gives every code its own code point, from which the JIS code can be read: 0x2121
// has the tile uf2121.pbm.
std::uint32_t code_point_of(std::uint32_t jis) { return jis == hole ? 0 : 0xF0000 + jis; }

// Shift_JIS code of a JIS row/cell code, for writing the table.
std::uint32_t shift_jis_of(std::uint32_t jis) {
  std::uint32_t row = jis >> 8, cell = jis & 0xFF;
  // Two JIS rows share a lead byte. Row 0x30 gives (0x31 >> 1) + 0x70 = 0x88. Rows above 0x5E take
  // the larger addend, so that the lead byte jumps from 0x9F to 0xE0.
  std::uint32_t lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
  // The odd row of a pair takes the lower trail bytes and skips 0x7F: cell 0x5F gives 0x7E and
  // cell 0x60 gives 0x80. The even row starts at 0x21 + 0x7E = 0x9F.
  std::uint32_t trail = (row & 1) ? cell + (cell >= 0x60 ? 0x20 : 0x1F) : cell + 0x7E;
  return lead * 256 + trail;
}

// Row values of record i as stored: a 12-dot record carries i in cells 0 to 10
// of rows 0 and 1 and ink in cell 11 of rows 1 and 11 (which font16k12 drops);
// a 16-dot record carries i in row 0 and ink in the corners of row 15.
std::vector<std::uint32_t> stored_rows(bool sixteen, int i) {
  if (sixteen) {
    std::vector<std::uint32_t> rows(16, 0);
    rows[0] = static_cast<std::uint32_t>(i);
    rows[15] = 0x8001;
    return rows;
  }
  std::vector<std::uint32_t> rows(12, 0);
  // The index has eleven bits here and is moved one left, clear of cell 11, so it can still be
  // read after font16k12 drops that cell. Record 3417 has 1369 << 1 = 0xAB2 in row 0 and (1 << 1)
  // | 1 = 3 in row 1.
  rows[0] = static_cast<std::uint32_t>(i % 2048) << 1;
  rows[1] = (static_cast<std::uint32_t>(i / 2048) << 1) | 1;
  rows[11] = 0x801;
  return rows;
}

// Row values as written, as many bits wide as the glyph.
std::vector<std::uint32_t> written_rows(const TypeCase& type, int i) {
  std::vector<std::uint32_t> rows = stored_rows(type.sixteen_records, i);
  if (!type.twelve_in_sixteen) return rows;
  std::vector<std::uint32_t> placed(16, 0);
  // The shift right drops cell 11 and the shift left leaves three blank columns on the right. Row
  // 11, 0x801, becomes 0x400 and then 0x2000 in row 13.
  for (int r = 0; r < 12; ++r) placed[static_cast<std::size_t>(r + 2)] = (rows[static_cast<std::size_t>(r)] >> 1) << 3;
  return placed;
}

std::string image_for(const TypeCase& type, std::size_t size) {
  std::string b(size, '\0');
  // Version code: JMP $E100; LDX $E200; LDY $E201; bytes 3 and 0.
  const unsigned char code[] = {0x4C, 0x00, 0xE1};
  std::copy(code, code + 3, b.begin() + 0x5A);
  const unsigned char loads[] = {0xAE, 0x00, 0xE2, 0xAC, 0x01, 0xE2};
  std::copy(loads, loads + 6, b.begin() + 0x100);
  // The byte after this one keeps its zero from the fill, and the two together make the version
  // 3.0 that the whole run expects to see printed.
  b[0x200] = 3;
  std::size_t pos = type.sixteen_records ? 0x10000 : 0x30000;
  for (int i = 0; i < glyph_count; ++i) {
    std::vector<std::uint32_t> rows = stored_rows(type.sixteen_records, i);
    std::string record;
    if (type.sixteen_records) {
      // A 16-dot row is stored with its high byte, the left eight cells, first.
      for (std::uint32_t v : rows) record += {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
    } else {
      for (std::size_t k = 0; k < 6; ++k) {
        std::uint32_t even = rows[2 * k], odd = rows[2 * k + 1];
        // Two rows of 12 bits share three bytes, and the middle byte has the end of the even row
        // and the start of the odd one. Rows 0xAB2 and 0x003 are stored as AB 20 03.
        record += {static_cast<char>(even >> 4), static_cast<char>(((even & 0xF) << 4) | (odd >> 8)),
                   static_cast<char>(odd & 0xFF)};
      }
    }
    // A record that does not fit is left out whole. Without this check replace would overwrite
    // what is left and insert the rest, making a short image longer than asked for.
    if (pos + record.size() > b.size()) break;
    b.replace(pos, record.size(), record);
    pos += record.size();
  }
  return b;
}

// This is where the last record ends, so an image of this size has no byte to spare.
std::size_t full_size(const TypeCase& type) { return type.sixteen_records ? 0x2AB40 : 0x3F054; }

// The count is the 3418 records and the extra glyph.
const std::string header = "STARTFONT 2.1\nFONT -dotkiln-test\nCHARS 3419\n";

// Writes the configuration, table, header and ANK font (no glyphs, so the
// kanji records are the only ones whatever the ANK import does).
void write_inputs(const TempDir& dir, const std::string& output_bdf = "out.bdf", const std::string& pbm_dir = "tiles") {
  write_file(dir.file("dotkiln.json"), R"({"outputBdf": ")" + output_bdf + R"(", "fontForgeScript": "font.pe",
    "fontForgeProject": "font.sfd", "workTtf": "work.ttf", "pbmDir": ")" + pbm_dir + R"(",
    "data": {"cp932Table": "cp932.txt", "bdfHeader12": "header.bdf", "bdfHeader16": "header.bdf",
             "bdfFont6x12": "ank.bdf", "bdfFont8x16": "ank.bdf", "bdfFont8x12": "ank.bdf",
             "fontForgeTemplate": "template.sfd"}})");
  std::string table = "#\tShift_JIS\tUnicode\n0x41\t0x0041\n";
  for (std::uint32_t jis : record_codes()) {
    // The table is keyed by Shift_JIS, so each JIS code is converted first. These lines end in a
    // comment field and CRLF while the others end in a plain line feed, so both forms have to be
    // read.
    if (jis != hole) table += "0x" + hex(shift_jis_of(jis), 4) + "\t0x" + hex(code_point_of(jis), 4) + "\t#\r\n";
  }
  // 0x99C2 is the Shift_JIS form of JIS 0x5244, the code of the extra glyph.
  table += "0x99C2\t0x5F0C\n";
  write_file(dir.file("cp932.txt"), table);
  write_file(dir.file("header.bdf"), header);
  write_file(dir.file("ank.bdf"), "STARTFONT 2.1\nCHARS 0\nENDFONT\n");
}

std::string expected_record(const TypeCase& type, std::uint32_t code_point, const std::vector<std::uint32_t>& rows) {
  const std::string size = std::to_string(type.cells);
  std::string text = "STARTCHAR " + hex(code_point, 4) + "\nENCODING " + std::to_string(code_point) +
                     "\nSWIDTH 1024 0\nDWIDTH " + size + " 0\nBBX " + size + " " + size + " 0 -2\nBITMAP\n";
  // BDF rows are filled up on the right to whole bytes, so a 12-dot row moves four bits left:
  // 0x801 is written as 8010.
  for (std::uint32_t v : rows) text += hex(type.cells == 12 ? v << 4 : v, 4) + "\n";
  return text + "ENDCHAR\n";
}

std::string expected_tile(const TypeCase& type, const std::vector<std::uint32_t>& rows) {
  std::string text = "P1\n" + std::to_string(type.cells * 4) + " " + std::to_string(type.cells * 4) + "\n";
  for (std::uint32_t v : rows) {
    std::string line;
    // The highest bit is the leftmost cell. Each cell is four dots wide and each line is repeated
    // four times, so a 12-dot glyph makes a tile of 48 by 48.
    for (int x = type.cells - 1; x >= 0; --x) line += std::string(4, (v >> x) & 1 ? '1' : '0');
    for (int k = 0; k < 4; ++k) text += line + "\n";
  }
  return text;
}

std::vector<std::string> records_of(const std::string& bdf) {
  std::vector<std::string> records;
  for (std::size_t at = bdf.find("STARTCHAR "); at != std::string::npos; at = bdf.find("STARTCHAR ", at)) {
    // The 8 takes in "ENDCHAR\n" itself, so that a record can be compared whole with
    // expected_record.
    std::size_t end = bdf.find("ENDCHAR\n", at) + 8;
    records.push_back(bdf.substr(at, end - at));
    at = end;
  }
  return records;
}

// Tests the helpers of this file, on which the table of the whole runs rests. The examples cover
// an odd row, the trail byte after the skipped 0x7F, even rows, and the extra glyph's code.
TEST(KanjiTable, ShiftJisOfTheTestTableMatchesTheWorkedExamples) {
  EXPECT_EQ(shift_jis_of(0x2121), 0x8140u);
  EXPECT_EQ(shift_jis_of(0x2160), 0x8180u);
  EXPECT_EQ(shift_jis_of(0x2221), 0x819Fu);
  EXPECT_EQ(shift_jis_of(0x3021), 0x889Fu);
  EXPECT_EQ(shift_jis_of(0x5244), 0x99C2u);
  std::vector<std::uint32_t> codes = record_codes();
  ASSERT_EQ(codes.size(), static_cast<std::size_t>(glyph_count));
}

// Record 0 carries the index 0 but still has ink in its last row, so a full-size image draws this
// warning with each font type.
const std::string not_blank_warning =
    "warning: card.pce: the first kanji glyph (JIS 0x2121, the ideographic space) is not blank; the file may not be "
    "a System Card image, may start with a header of another size, or may need another -font_type\n";

class WholeRun : public ::testing::TestWithParam<TypeCase> {};

TEST_P(WholeRun, WritesEveryRecordTileAndTheExtraGlyph) {
  const TypeCase& type = GetParam();
  TempDir dir;
  write_inputs(dir);
  write_file(dir.file("card.pce"), image_for(type, full_size(type)));
  auto r = run_dotkiln_program({"-font_type", type.option, "-image", "card.pce"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The made-up records put ink even into the first one, which a real card keeps blank.
  EXPECT_EQ(r.err, not_blank_warning);
  EXPECT_NE(r.out.find("image_filename card.pce\nimage_version 3.0\n"), std::string::npos) << r.out;

  const std::string bdf = read_file(dir.file("out.bdf"));
  ASSERT_EQ(bdf.rfind(header, 0), 0u);
  ASSERT_GE(bdf.size(), 8u);
  EXPECT_EQ(bdf.substr(bdf.size() - 8), "ENDFONT\n");
  std::vector<std::string> records = records_of(bdf);
  // There must be at least this many records, or the subtraction from end() below would go before
  // the beginning.
  ASSERT_GE(records.size(), static_cast<std::size_t>(glyph_count + 1));
  records.erase(records.begin(), records.end() - (glyph_count + 1));  // ANK records, if any, come first

  const std::vector<std::uint32_t> codes = record_codes();
  // First and last code of every run, as the run table gives them.
  const std::size_t run_ends[][2] = {{0, 0x2121},    {93, 0x217E},   {94, 0x2221},   {107, 0x222E},  {108, 0x2330},
                                     {117, 0x2339},  {118, 0x2341},  {143, 0x235A},  {144, 0x2361},  {169, 0x237A},
                                     {170, 0x2421},  {252, 0x2473},  {253, 0x2521},  {338, 0x2576},  {339, 0x2621},
                                     {362, 0x2638},  {363, 0x2641},  {386, 0x2658},  {387, 0x2721},  {419, 0x2741},
                                     {420, 0x2751},  {452, 0x2771},  {453, 0x3021},  {3417, 0x4F53}};
  // These codes are written out rather than computed, so a mistake in record_codes cannot hide one
  // in the program. The hole is not among them, so adding 0xF0000 holds for each.
  for (auto [index, jis] : run_ends) {
    EXPECT_EQ(codes[index], jis) << index;
    EXPECT_EQ(records[index].rfind("STARTCHAR " + hex(0xF0000 + static_cast<std::uint32_t>(jis), 4) + "\n", 0), 0u)
        << index;
  }
  std::set<std::string> expected_tiles;
  for (int i = 0; i < glyph_count; ++i) {
    const std::uint32_t code_point = code_point_of(codes[static_cast<std::size_t>(i)]);
    // The first mismatch ends the test, since one slipped record would make all the later ones
    // fail as well.
    ASSERT_EQ(records[static_cast<std::size_t>(i)], expected_record(type, code_point, written_rows(type, i)))
        << "record " << i;
    // Appended, not "u" + hex(...): GCC 12 gives a false -Wrestrict warning for that at -O2.
    expected_tiles.insert(std::string("u").append(hex(code_point, 4)).append(".pbm"));
  }
  // The two lines are 15 characters each, line feeds included.
  ASSERT_EQ(records[glyph_count].substr(0, 30), "STARTCHAR 5f0c\nENCODING 24332\n");
  EXPECT_NE(records[glyph_count].find("BBX " + std::to_string(type.cells) + " " + std::to_string(type.cells)),
            std::string::npos);
  expected_tiles.insert("u5f0c.pbm");

  std::vector<std::string> tiles = list_dir(dir.file("tiles"));
  const std::set<std::string> tile_set(tiles.begin(), tiles.end());
  // std::includes needs both ranges sorted, which the sets see to. It allows further tiles, such
  // as those of ANK glyphs.
  EXPECT_TRUE(std::includes(tile_set.begin(), tile_set.end(), expected_tiles.begin(), expected_tiles.end()));
  EXPECT_EQ(expected_tiles.size(), static_cast<std::size_t>(glyph_count) + 1);  // the hole's u0000 counted once
  EXPECT_EQ(read_file(dir.file("tiles/uf2121.pbm")), expected_tile(type, written_rows(type, 0)));
  EXPECT_EQ(read_file(dir.file("tiles/uf4f53.pbm")), expected_tile(type, written_rows(type, glyph_count - 1)));
  const auto hole_index = std::find(codes.begin(), codes.end(), hole) - codes.begin();
  // The hole is the only unmapped code, so u0000.pbm must show its record: number 98, the fifth of
  // the second run after the 94 of the first.
  EXPECT_EQ(read_file(dir.file("tiles/u0000.pbm")), expected_tile(type, written_rows(type, static_cast<int>(hole_index))));
}

// The name of a parameterised test may have only letters, digits and underscores, which these
// options keep to.
INSTANTIATE_TEST_SUITE_P(FontTypes, WholeRun, ::testing::Values(font12_case, font16_case, font12a8_case, font16k12_case),
                         [](const auto& info) { return std::string("font") + info.param.option; });

// One type for each record layout is enough. For font16 the message has to give both 174911, the
// size found, and 174912, the size needed.
TEST(WholeRunFaults, ShortImageStopsBeforeAnyKanjiGlyph) {
  for (const TypeCase& type : {font12_case, font16_case}) {
    TempDir dir;
    write_inputs(dir);
    const std::size_t needed = full_size(type);
    write_file(dir.file("card.pce"), image_for(type, needed - 1));
    auto r = run_dotkiln_program({"-font_type", type.option, "-image", "card.pce"}, dir.path());
    EXPECT_EQ(r.status, 1) << type.option;
    for (const std::string& part : {std::string("card.pce"), std::to_string(needed - 1), std::to_string(needed)}) {
      EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
    }
    // A run that stops leaves no BDF font of its own.
    EXPECT_FALSE(testing::file_exists(dir.file("out.bdf")));
    EXPECT_FALSE(testing::file_exists(dir.file("tiles/uf2121.pbm")));
  }
}

TEST(WholeRunFaults, FullDeviceForTheBdfFontIsAnErrorStopNamingIt_NeedsMknod) {
  TempDir dir;
  if (!testing::make_full_device(dir.file("full"))) GTEST_SKIP() << "making a full device node needs root on Linux";
  // The BDF font is named "full", so the run writes to the device made above and its writes fail
  // for lack of space.
  write_inputs(dir, "full");
  write_file(dir.file("card.pce"), image_for(font16_case, full_size(font16_case)));
  auto r = run_dotkiln_program({"-font_type", "16", "-image", "card.pce"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("write full: No space left on device"), std::string::npos) << r.err;
  // The run must end at the failed BDF font and not go on to the FontForge script.
  EXPECT_FALSE(testing::file_exists(dir.file("font.pe")));
}

TEST(WholeRunFaults, TileDirectoryThatIsAFileStopsBeforeAnyOutput) {
  TempDir dir;
  write_inputs(dir);
  // Takes the name that the configuration gives to the tile directory, so it cannot be opened as
  // one.
  write_file(dir.file("tiles"), "a file");
  write_file(dir.file("card.pce"), image_for(font12_case, full_size(font12_case)));
  auto r = run_dotkiln_program({"-font_type", "12", "-image", "card.pce"}, dir.path());
  EXPECT_EQ(r.status, 1);
  // The whole text is compared, which also fixes the order: the warning about the image comes
  // before the tile directory is tried.
  EXPECT_EQ(r.err, not_blank_warning + "open tiles: Not a directory (\"pbmDir\" in dotkiln.json; relative paths are taken from the working "
                       "directory " + dir.path() + ")\n");
  // The file in the way must be left as it was, neither replaced nor emptied.
  EXPECT_EQ(read_file(dir.file("tiles")), "a file");
  EXPECT_FALSE(testing::file_exists(dir.file("out.bdf")));
  EXPECT_FALSE(testing::file_exists(dir.file("font.pe")));
}

}  // namespace
}  // namespace dotkiln
