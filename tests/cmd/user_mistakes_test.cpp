// The mistakes new users make, through the whole program: a finished font
// named like an input, a dump with a copier header, an image that is not
// what the font type expects, a configuration of one font type run as
// another, a misspelt key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::list_dir;
using testing::read_file;
using testing::run_dotkiln_program;
using testing::TempDir;
using testing::write_file;

// A whole System Card ROM: 256 KiB.
constexpr std::size_t card_size = 0x40000;

// A 12-dot run's inputs: one ANK glyph, one kanji in the table, and stand-ins
// for the three programs (ttx writes what it is asked to).
void write_inputs(const TempDir& dir, const std::string& image) {
  write_file(dir.file("table.txt"), "0x889F\t0x4E9C\n");
  write_file(dir.file("header.bdf"), "STARTFONT 2.1\nCHARS 3420\n");
  write_file(dir.file("ank.bdf"), "STARTCHAR A\nENCODING 65\nBBX 6 12 0 -2\nBITMAP\n20\n50\n88\nENDCHAR\n");
  write_file(dir.file("card.pce"), image);
  for (const char* program : {"potrace", "fontforge", "ttx"}) {
    write_file(dir.file(program), std::string("#!/bin/sh\n") +
                                      "[ \"$1\" = -t ] && echo '<xAvgCharWidth value=\"5\"/>' > \"$4\"\n"
                                      "[ \"$1\" = -m ] && echo font > \"$4\"\n"
                                      "[ \"$1\" = -script ] && echo font > work.ttf\nexit 0\n");
    std::filesystem::permissions(dir.file(program), std::filesystem::perms::owner_all);
  }
  write_file(dir.file("template.sfd"), "SplineFontDB: 3.0\n");
  write_file(dir.file("dotkiln.json"), R"({"outputBdf": "out.bdf", "fontForgeScript": "font.pe",
      "fontForgeProject": "font.sfd", "workTtf": "work.ttf", "pbmDir": "tiles",
      "data": {"cp932Table": "table.txt", "bdfHeader12": "header.bdf", "bdfFont6x12": "ank.bdf",
               "fontForgeTemplate": "template.sfd"},
      "batch": {"potraceExe": "./potrace", "fontForgeExe": "./fontforge", "ttxExe": "./ttx",
                "ttxXml": "os2.ttx", "editedTtxXml": "os2_edited.ttx", "fontVersion": "1.0"}})");
}

// A card image whose 12-dot kanji records hold `ink` (the first one blank,
// as on a real card), with other data right before them.
std::string card_image(char ink) {
  std::string image(card_size, '\0');
  for (std::size_t at = 0x2FF00; at < 0x30000; ++at) image[at] = '\xFF';
  for (std::size_t at = 0x30000 + 18; at < image.size(); at += 7) image[at] = ink;
  return image;
}

// `-ttf` naming any file of the run is refused before a program runs, and the
// file is kept; so is a name the run has not written yet, however spelt.
TEST(UserMistakes, FinishedFontNamingAFileOfTheRunIsRefused) {
  const struct {
    std::string ttf;
    std::string message;
  } cases[] = {
      {"card.pce", "card.pce (-ttf, the finished font) and card.pce (-image, the System Card image) are one file: "
                   "the finished font would overwrite the System Card image; give each a path of its own"},
      {"./tiles/../dotkiln.json", "./tiles/../dotkiln.json (-ttf, the finished font) and dotkiln.json (-config, the "
                                  "configuration file) are one file: the finished font would overwrite the "
                                  "configuration file; give each a path of its own"},
      {"ank.bdf", "ank.bdf (-ttf, the finished font) and ank.bdf (\"data\".\"bdfFont6x12\", the ANK font) are one "
                  "file: the finished font would overwrite the ANK font; give each a path of its own"},
      {"out.bdf", "out.bdf (-ttf, the finished font) and out.bdf (\"outputBdf\", the BDF font) are one file: the "
                  "finished font would overwrite the BDF font; give each a path of its own"},
      {"work.ttf", "work.ttf (-ttf, the finished font) and work.ttf (\"workTtf\", the intermediate TrueType font) are "
                   "one file: the finished font would overwrite the intermediate TrueType font; give each a path of "
                   "its own"},
      {"tiles/u4e9c.pbm", "tiles/u4e9c.pbm (-ttf, the finished font) lies in the tile folder tiles (\"pbmDir\") under "
                          "a name the tiles and their outlines take (u*.pbm, u*.svg): they would overwrite it or "
                          "FontForge would import it; give it another name or place"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.ttf);
    TempDir dir;
    const std::string image = card_image('\x11');
    write_inputs(dir, image);
    const auto before = read_file(dir.file("dotkiln.json"));
    auto result = run_dotkiln_program({"-batch", "-image", "card.pce", "-ttf", item.ttf}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, item.message + "\n");
    EXPECT_EQ(result.out.find("executing"), std::string::npos) << result.out;
    EXPECT_EQ(read_file(dir.file("card.pce")), image);
    EXPECT_EQ(read_file(dir.file("dotkiln.json")), before);
    EXPECT_FALSE(testing::file_exists(dir.file("work.ttf")));
  }
}

// A dump with the 512 bytes of a copier before the ROM gives the same font as
// the plain dump.
TEST(UserMistakes, CopierHeaderIsSkipped) {
  TempDir plain;
  TempDir headed;
  const std::string image = card_image('\x5C');
  write_inputs(plain, image);
  write_inputs(headed, std::string(512, '\xAA') + image);
  const auto plain_result = run_dotkiln_program({"-image", "card.pce"}, plain.path());
  const auto headed_result = run_dotkiln_program({"-image", "card.pce"}, headed.path());
  ASSERT_EQ(plain_result.status, 0) << plain_result.err;
  ASSERT_EQ(headed_result.status, 0) << headed_result.err;
  EXPECT_EQ(headed_result.err, "");
  EXPECT_EQ(headed_result.out, plain_result.out);
  EXPECT_TRUE(read_file(headed.file("out.bdf")) == read_file(plain.file("out.bdf")));
  const std::vector<std::string> tiles = list_dir(plain.file("tiles"));
  ASSERT_EQ(list_dir(headed.file("tiles")), tiles);
  for (const std::string& tile : tiles)
    EXPECT_TRUE(read_file(headed.file("tiles/" + tile)) == read_file(plain.file("tiles/" + tile))) << tile;
}

// Ink in the first kanji record (the ideographic space) means the records are
// not where the font type expects them: a warning, and the run goes on.
TEST(UserMistakes, InkInTheFirstKanjiRecordIsWarnedAbout) {
  const struct {
    std::string name;
    std::string image;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"a blank first record", card_image('\x11'), {}, ""},
      {"ink in the first record",
       [] {
         std::string image = card_image('\x11');
         image[0x30000 + 4] = '\x40';
         return image;
       }(),
       {},
       "warning: card.pce: the first kanji glyph (JIS 0x2121, the ideographic space) is not blank; the file may not "
       "be a System Card image, may start with a header of another size, or may need another -font_type\n"},
      // A header of another size shifts every record: the first one gets ink.
      {"a header of 100 bytes", std::string(100, '\x01') + card_image('\x11'), {}, "warning: card.pce: "},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    TempDir dir;
    write_inputs(dir, item.image);
    std::vector<std::string> args = {"-image", "card.pce"};
    args.insert(args.end(), item.args.begin(), item.args.end());
    const auto result = run_dotkiln_program(args, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err.substr(0, item.err.size()), item.err);
    EXPECT_EQ(result.err.empty(), item.err.empty()) << result.err;
    EXPECT_NE(read_file(dir.file("out.bdf")).find("ENDFONT\n"), std::string::npos);
  }
}

// A 16-dot configuration as the kit writes it: its inputs, and "fontType".
void write_16_dot_inputs(const TempDir& dir, const std::string& font_type_key) {
  write_file(dir.file("table.txt"), "0x889F\t0x4E9C\n");
  write_file(dir.file("header16.bdf"), "STARTFONT 2.1\nCHARS 3420\n");
  write_file(dir.file("ank8x16.bdf"), "STARTCHAR A\nENCODING 65\nBBX 8 16 0 -2\nBITMAP\n20\n50\n88\nENDCHAR\n");
  write_file(dir.file("card.pce"), std::string(card_size, '\0'));
  write_file(dir.file("dotkiln16.json"), "{" + font_type_key + R"("outputBdf": "out16/font.bdf",
      "fontForgeScript": "out16/font.pe", "fontForgeProject": "out16/font.sfd", "workTtf": "out16/work.ttf",
      "pbmDir": "out16/pbm", "data": {"cp932Table": "table.txt", "bdfHeader16": "header16.bdf",
      "bdfFont8x16": "ank8x16.bdf", "fontForgeTemplate": "template16.sfd"}})");
}

// "fontType" gives the type when -font_type does not; the option naming
// another type stops the run before anything is written.
TEST(UserMistakes, AConfigurationKnowsItsFontType) {
  const std::string inputs_only = "ank8x16.bdf card.pce dotkiln16.json header16.bdf table.txt ";
  const std::string with_outputs = "ank8x16.bdf card.pce dotkiln16.json header16.bdf out16 table.txt ";
  // The last line names what the run wrote, as the system writes paths.
  const std::string wrote = "wrote the BDF font " + path_join("out16", "font.bdf") + ", its tiles in " +
                            path_join("out16", "pbm") + " and the FontForge script " + path_join("out16", "font.pe") +
                            "\n";
  const struct {
    std::string name;
    std::string key;
    std::vector<std::string> args;
    int status;
    std::string out;  // the console lines after json_filename
    std::string err;
    std::string files;  // the working directory's entries afterwards
  } cases[] = {
      {"the key alone", R"("fontType": "16", )", {}, 0, "font_type 16\nimage_filename card.pce\n" + wrote, "",
       with_outputs},
      {"the key and the same -font_type", R"("fontType": "16", )", {"-font_type", "16"}, 0,
       "font_type 16\nimage_filename card.pce\n" + wrote, "", with_outputs},
      {"-font_type naming another type", R"("fontType": "16", )", {"-font_type", "12"}, 2, "",
       "dotkiln16.json is made for font type 16 (\"fontType\"), but -font_type asks for 12: leave -font_type out, "
       "or give a configuration made for font type 12\n",
       inputs_only},
      {"an unknown type in the key", R"("fontType": "16k", )", {}, 2, "",
       "unknown font type \"16k\" (\"fontType\" in dotkiln16.json): use 12, 16, 12a8 or 16k12\n", inputs_only},
      // Without the key the option's default holds: 12, whose keys this configuration lacks.
      {"no key", "", {}, 2, "font_type 12\n",
       "dotkiln16.json: \"data\".\"bdfHeader12\" (the BDF header) is not set\n", inputs_only},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    TempDir dir;
    write_16_dot_inputs(dir, item.key);
    std::vector<std::string> args = {"-config", "dotkiln16.json", "-image", "card.pce"};
    args.insert(args.end(), item.args.begin(), item.args.end());
    const auto result = run_dotkiln_program(args, dir.path());
    EXPECT_EQ(result.status, item.status);
    EXPECT_EQ(result.out, "json_filename dotkiln16.json\n" + item.out);
    EXPECT_EQ(result.err, item.err);
    std::string files;
    for (const std::string& name : list_dir(dir.path())) files += name + " ";
    EXPECT_EQ(files, item.files);
    if (item.status == 0) {
      // The 16-dot font: 16 by 16 kanji, an 8 by 16 ANK glyph, 64 by 64 tiles.
      const std::string bdf = read_file(dir.file("out16/font.bdf"));
      EXPECT_NE(bdf.find("STARTCHAR 4e9c\nENCODING 20124\nSWIDTH 1024 0\nDWIDTH 16 0\nBBX 16 16 0 -2\n"),
                std::string::npos);
      EXPECT_NE(bdf.find("STARTCHAR 0041\nENCODING 65\nSWIDTH 512 0\nDWIDTH 8 0\nBBX 8 16 0 -2\n"),
                std::string::npos);
      EXPECT_TRUE(read_file(dir.file("out16/pbm/u4e9c.pbm")).starts_with("P1\n64 64\n"));
    }
  }
}

// A key the configuration does not know is warned of, naming the key it
// may have meant; the run goes on as the other keys say.
TEST(UserMistakes, AnUnknownKeyIsWarnedOf) {
  TempDir dir;
  write_inputs(dir, card_image('\x11'));
  std::string config = read_file(dir.file("dotkiln.json"));
  config.replace(config.find("\"pbmDir\""), 0, R"("pbmdirectory": "elsewhere", )");
  config.replace(config.find("\"fontVersion\""), 0, R"("wof2": "font.woff2", )");
  write_file(dir.file("dotkiln.json"), config);
  const auto result = run_dotkiln_program({"-image", "card.pce"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "warning: dotkiln.json: unknown key \"pbmdirectory\" is left out; did you mean \"pbmDir\"?\n"
            "warning: dotkiln.json: unknown key \"batch\".\"wof2\" is left out; did you mean \"batch\".\"woff2\"?\n");
  EXPECT_TRUE(testing::file_exists(dir.file("tiles/u4e9c.pbm")));
  EXPECT_FALSE(testing::file_exists(dir.file("elsewhere")));
}

}  // namespace
}  // namespace dotkiln
