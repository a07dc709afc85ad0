// Stops that a run finds with its other checks, before it writes anything:
// a BDF header that is no font's front or whose line box leaves the cell, an
// output name the system cannot take, more glyphs than a font holds. A name
// that fits only without the partial file's tail still gets its font.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/batch_config.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// A small 12-dot run: its inputs in `dir`, the dotkiln builder for -batch.
struct SmallRun {
  TempDir dir;
  nlohmann::json config = testing::small_batch_config("./");
  std::string header = "STARTFONT 2.1\nFONT test\nFONT_ASCENT 10\nFONT_DESCENT 2\nCHARS 3419\n";
  std::string ank = "STARTFONT 2.1\nCHARS 0\nENDFONT\n";
  SmallRun() {
    config["batch"]["builder"] = "dotkiln";
    write_file(dir.file("table.txt"), "0x889F\t0x4E9C\n");
    write_file(dir.file("card.pce"), std::string(0x30000 + 3418 * 18, '\0'));
    write_file(dir.file("template.sfd"), "SplineFontDB: 3.0\n");
  }
  std::string fifo;  // an input made a FIFO that no one writes
  testing::ProgramResult run(const std::vector<std::string>& extra) {
    write_file(dir.file("dotkiln.json"), config.dump());
    write_file(dir.file("header.bdf"), header);
    write_file(dir.file("ank.bdf"), ank);
#ifndef _WIN32
    if (!fifo.empty()) {
      std::filesystem::remove(dir.file(fifo));
      if (::mkfifo(dir.file(fifo).c_str(), 0600) != 0) ADD_FAILURE() << "no FIFO";
    }
#endif
    std::vector<std::string> args = {"-image", "card.pce"};
    args.insert(args.end(), extra.begin(), extra.end());
#ifndef _WIN32
    return testing::run_dotkiln_program_with(args, dir.path(), {});
#else
    return testing::run_dotkiln_program(args, dir.path());
#endif
  }
};

std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(testing::native_path(folder)))
    files[testing::utf8_path(entry.path())] = entry.is_regular_file() ? read_file(testing::utf8_path(entry.path())) : "";
  return files;
}

// `count` copies of the letter A at ENCODING 65, in a 6x12 font.
std::string ank_font_of(std::size_t count) {
  std::string font = "STARTFONT 2.1\nFONTBOUNDINGBOX 6 12 0 -2\nCHARS " + std::to_string(count) + "\n";
  std::string glyph = "STARTCHAR A\nENCODING 65\nBBX 6 12 0 -2\nBITMAP\n";
  for (int row = 0; row < 12; ++row) glyph += "00\n";
  glyph += "ENDCHAR\n";
  for (std::size_t i = 0; i < count; ++i) font += glyph;
  return font + "ENDFONT\n";
}

TEST(EarlyStops, WhatTheChecksFindLeavesEverythingAsItWas) {
  const std::string header_key = "header.bdf (\"data\".\"bdfHeader12\")";
  const struct {
    const char* what;
    std::function<void(SmallRun&)> prepare;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"a line box above the cell",
       [](SmallRun& r) { r.header = "STARTFONT 2.1\nFONT test\nFONT_ASCENT 10000\nFONT_DESCENT 2\nCHARS 3419\n"; }, {}, 2,
       header_key + ", line 3: FONT_ASCENT 10000 is outside the 12-pixel cell of font type 12: give a value from 0 to "
                    "12\n"},
      {"a line box below the baseline",
       [](SmallRun& r) { r.header = "STARTFONT 2.1\nFONT_ASCENT 10\nFONT_DESCENT -3\nCHARS 3419\n"; }, {}, 2,
       header_key + ", line 3: FONT_DESCENT -3 is outside the 12-pixel cell of font type 12: give a value from 0 to "
                    "12\n"},
      {"a header without STARTFONT", [](SmallRun& r) { r.header = "FONT test\nCHARS 3419\n"; }, {}, 2,
       header_key + ", line 1: a BDF header begins with STARTFONT; give the header of a BDF font (its lines up to the "
                    "first glyph)\n"},
      {"an empty header", [](SmallRun& r) { r.header = ""; }, {}, 2,
       header_key + ", line 1: a BDF header begins with STARTFONT; give the header of a BDF font (its lines up to the "
                    "first glyph)\n"},
      {"a whole font given as the header", [](SmallRun& r) { r.header = ank_font_of(1); }, {}, 2,
       header_key + ", line 4: STARTCHAR: the header holds a glyph, but it is only the front of the font, before the "
                    "glyphs; keep its lines up to the first STARTCHAR and leave out the rest\n"},
      {"a header that ends the font", [](SmallRun& r) { r.header = "STARTFONT 2.1\r\nCHARS 3419\r\nENDFONT\r\n"; }, {}, 2,
       header_key + ", line 3: ENDFONT: the header holds the end of a font, but it is only the front of the font, "
                    "before the glyphs; keep its lines up to the first STARTCHAR and leave out the rest\n"},
      {"more glyphs than a font holds",
       [](SmallRun& r) { r.ank = ank_font_of(63000), r.header = "STARTFONT 2.1\nCHARS 66419\n"; }, {"-batch"}, 2,
       "ank.bdf (\"data\".\"bdfFont6x12\", the ANK font) holds 63000 glyphs: with the 3419 kanji the finished font "
       "would hold 66419, more than the 65534 a font holds; give an ANK font with fewer glyphs\n"},
      {"an output name longer than a folder takes",
       [](SmallRun& r) { r.config["outputBdf"] = std::string(252, 'x') + ".bdf"; }, {}, 1,
       "open " + std::string(252, 'x') + ".bdf: " + testing::system_reason("File name too long", 206) +
           " (\"outputBdf\" in dotkiln.json; relative paths are "
       "taken from the working directory {dir})\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SmallRun run;
    c.prepare(run);
    write_file(run.dir.file("out.bdf"), "an earlier font");
    run.run({"-h"});  // the inputs in place
    const auto before = snapshot(run.dir.path());
    const testing::ProgramResult result = run.run(c.args);
    EXPECT_EQ(result.status, c.status);
    std::string err = c.err;
    if (const std::size_t at = err.find("{dir}"); at != std::string::npos) err.replace(at, 5, run.dir.path());
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.out.find("generated"), std::string::npos) << result.out;
    EXPECT_TRUE(snapshot(run.dir.path()) == before);
  }
}

// A FIFO would wait in open() for a writer, a device may never end: every
// input is refused at once, naming it, before anything is written.
TEST(EarlyStops, AnInputThatIsNoFileIsRefusedWithoutWaiting_NeedsFifo) {
  if (testing::on_windows) GTEST_SKIP() << "Windows has no FIFO that a path in a folder names";
  const std::string reason = ": not a file (a FIFO, device or socket); name a file (";
  const std::string working = "; relative paths are taken from the working directory {dir})\n";
  const struct {
    std::string fifo;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"dotkiln.json", {}, 2, "open dotkiln.json" + reason + "the configuration file, -config" + working},
      {"table.txt", {}, 2, "open table.txt" + reason + "\"data\".\"cp932Table\" in dotkiln.json" + working},
      {"header.bdf", {}, 2, "open header.bdf" + reason + "\"data\".\"bdfHeader12\" in dotkiln.json" + working},
      {"ank.bdf", {}, 2, "open ank.bdf" + reason + "\"data\".\"bdfFont6x12\" in dotkiln.json" + working},
      {"card.pce", {}, 1, "open card.pce" + reason + "the System Card image, -image" + working},
      {"template.sfd", {"-batch"}, 2,
       "open template.sfd: not a file" + std::string(" (\"data\".\"fontForgeTemplate\" in dotkiln.json") + working},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fifo);
    SmallRun run;
    run.fifo = c.fifo;
    write_file(run.dir.file("out.bdf"), "an earlier font");
    const testing::ProgramResult result = run.run(c.args);
    EXPECT_EQ(result.status, c.status);
    std::string err = c.err;
    if (const std::size_t at = err.find("{dir}"); at != std::string::npos) err.replace(at, 5, run.dir.path());
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(read_file(run.dir.file("out.bdf")), "an earlier font");
    EXPECT_FALSE(testing::file_exists(run.dir.file("tiles")));
  }
}

TEST(EarlyStops, WhatTheHeaderLacksOrTheNameLeavesNoRoomForIsMended) {
  const std::string long_name = std::string(240, 'x') + ".bdf";
  const struct {
    const char* what;
    std::function<void(SmallRun&)> prepare;
    std::string bdf;  // the output's name
    std::string err;
    std::string bdf_start;
  } cases[] = {
      {"a header without CHARS", [](SmallRun& r) { r.header = "STARTFONT 2.1\nFONT test\nFONT_ASCENT 10"; }, "out.bdf",
       "warning: header.bdf (\"data\".\"bdfHeader12\"): the header has no CHARS line; the BDF font says CHARS 3419 at "
       "the header's end\n",
       "STARTFONT 2.1\nFONT test\nFONT_ASCENT 10\nCHARS 3419\nSTARTCHAR "},
      // The partial file beside it is cut short, the font keeps its name.
      {"an output name that leaves no room for the partial file's tail",
       [&](SmallRun& r) { r.config["outputBdf"] = long_name; }, long_name, "", "STARTFONT 2.1\nFONT test\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SmallRun run;
    c.prepare(run);
    const testing::ProgramResult result = run.run({});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(read_file(run.dir.file(c.bdf)).starts_with(c.bdf_start)) << read_file(run.dir.file(c.bdf)).substr(0, 80);
    for (const std::string& name : testing::list_dir(run.dir.path()))
      EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace dotkiln
