// The script and the batch build with the real potrace, FontForge and ttx
// (Debian's potrace, fontforge-nox and fonttools, see tools/install-deps.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "output/pbm_writer.hpp"
#include "programs/batch_build.hpp"
#include "programs/external_program.hpp"
#include "programs/fontforge_script.hpp"
#include "programs/tile_list.hpp"
#include "platform/failure.hpp"
#include "platform/process_start.hpp"
#include "platform/stop.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::lines_of;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The locale of a root shell on a fresh machine, a container or a chroot:
// none named, so the POSIX one. The run's own comes back on leaving.
class WithoutLocale {
 public:
  WithoutLocale() {
#ifndef _WIN32
    for (const char* name : names_) {
      const char* value = std::getenv(name);
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
#endif
  }
  ~WithoutLocale() {
#ifndef _WIN32
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) ::setenv(names_[i], saved_[i]->c_str(), 1);
    }
#endif
  }
  WithoutLocale(const WithoutLocale&) = delete;
  WithoutLocale& operator=(const WithoutLocale&) = delete;

 private:
  static constexpr const char* names_[] = {"LANG", "LC_ALL", "LC_CTYPE"};
  std::vector<std::optional<std::string>> saved_;
};

// The first of `programs` that is not installed, or empty.
std::string missing_program(const std::vector<std::string>& programs) {
  for (const std::string& program : programs) {
    try {
      check_program(program);
    } catch (const Failure&) {
      return program;
    }
  }
  return {};
}

// Runs FontForge on `script` and returns what it printed on standard output.
std::string fontforge_output(const TempDir& dir, const std::string& script) {
  const std::string out = dir.file("fontforge.out");
  run_external_program("sh", {"-c", "exec fontforge -lang=ff -script \"$0\" > \"$1\"", script, out});
  return read_file(out);
}

// The string literal of a script line: what lies between "Call(" and the
// end of the line less `tail_length` characters.
std::string literal_of(const std::string& line, std::size_t tail_length) {
  const std::size_t open = line.find('(') + 1;
  return line.substr(open, line.size() - open - tail_length);
}

TEST(RealFontForge, ReadsEveryScriptPathBackUnchanged_NeedsLinuxTools) {
  if (testing::on_windows) GTEST_SKIP() << "runs Debian's potrace, FontForge and ttx, which Wine cannot start";
  if (const std::string missing = missing_program({"fontforge"}); !missing.empty())
    GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
  // Paths outside ASCII reach FontForge whole even where the run names no locale.
  WithoutLocale no_locale;
  TempDir dir;
  Conversion conversion;
  const std::vector<std::string> paths = {
      R"(C:\fonts\work\x)", R"(say "hi")", "line\nfeed",      "tab\there", "かな/漢字",      "no\u00a0break",
      "wide\u3000space",     "bad\xff\xfe", R"(end\)",         R"(\\server\share)", R"(\fonts\x)", "\"quoted\"",
      "\nfirst",            "carriage\rreturn", "\r\\\r",  "# $1 %s 'x'",   "plain/path.sfd"};
  std::string print_script;
  std::string expected;
  for (const std::string& path : paths) {
    conversion.config.tile_directory = path;
    conversion.config.data.fontforge_template = path + "1";
    conversion.config.fontforge_project = path + "4";
    conversion.config.work_ttf = path + "5";
    write_fontforge_script(conversion, "PC Engine 12dot", path + "2", dir.file("createttf.pe"));
    const std::vector<std::string> lines = lines_of(read_file(dir.file("createttf.pe")));
    ASSERT_EQ(lines.size(), 22u);
    for (const std::string& literal : {literal_of(lines[9], 1), literal_of(lines[10], 1), literal_of(lines[11], 1),
                                       literal_of(lines[18], 1), literal_of(lines[19], std::string(", \"ttf\", 4)").size())})
      print_script += "Print(" + literal + ")\n";
    expected += path + "1\n" + path + "2\n" + path + "/u*.svg\n" + path + "4\n" + path + "5\n";
  }
  write_file(dir.file("print.pe"), print_script);
  EXPECT_EQ(fontforge_output(dir, dir.file("print.pe")), expected);
}

// A glyph of `width` by 12 cells with ink that depends on the code point: a
// frame over the ascent and a few inner cells.
std::vector<std::string> sample_glyph(int code, int width) {
  std::vector<std::string> rows(12, std::string(static_cast<std::size_t>(width), '0'));
  for (int y = 1; y <= 9; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool frame = y == 1 || y == 9 || x == 0 || x == width - 1;
      const bool inner = ((code >> ((x + y) % 8)) & 1) != 0 && (x + y) % 3 == 0;
      if (frame || inner) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '1';
    }
  }
  return rows;
}

struct SampleGlyph {
  int code;
  int width;
};

// A small 12-pixel BDF font and its tiles, laid out as the run writes them.
void write_sample(const std::string& bdf, const std::string& tile_dir, const std::vector<SampleGlyph>& glyphs) {
  std::string text =
      "STARTFONT 2.1\n"
      "FONT -dotkiln-sample-medium-r-normal--12-120-75-75-c-120-iso10646-1\n"
      "SIZE 12 75 75\n"
      "FONTBOUNDINGBOX 12 12 0 -2\n"
      "STARTPROPERTIES 4\n"
      "CHARSET_REGISTRY \"ISO10646\"\n"
      "CHARSET_ENCODING \"1\"\n"
      "FONT_ASCENT 10\n"
      "FONT_DESCENT 2\n"
      "ENDPROPERTIES\n"
      "CHARS " + std::to_string(glyphs.size()) + "\n";
  for (const SampleGlyph& g : glyphs) {
    const std::vector<std::string> rows = sample_glyph(g.code, g.width);
    char head[160];
    std::snprintf(head, sizeof head, "STARTCHAR %04x\nENCODING %d\nSWIDTH %d 0\nDWIDTH %d 0\nBBX %d 12 0 -2\nBITMAP\n",
                  g.code, g.code, g.width == 6 ? 512 : 1024, g.width, g.width);
    text += head;
    std::string tile = "P1\n" + std::to_string(g.width * 4) + " 48\n";
    for (const std::string& row : rows) {
      unsigned value = static_cast<unsigned>(std::stoul(row, nullptr, 2)) << (8 - g.width % 8) % 8;
      char hex[8];
      std::snprintf(hex, sizeof hex, "%0*x\n", g.width > 8 ? 4 : 2, value);
      text += hex;
      std::string pixels;
      for (char cell : row) pixels.append(4, cell);
      for (int i = 0; i < 4; ++i) tile += pixels + "\n";
    }
    text += "ENDCHAR\n";
    write_file(tile_dir + "/" + pbm_tile_name(g.code), tile);
  }
  write_file(bdf, text + "ENDFONT\n");
}

// Makes the template font with FontForge itself: an em of 1024 with ascent
// and descent at 10 and 2 of the 12 pixels, and fixed line metrics.
void write_template(const TempDir& dir, const std::string& sfd) {
  write_file(dir.file("template.pe"),
             "New()\n"
             "ScaleToEm(853, 171)\n"
             "SetOS2Value(\"WinAscentIsOffset\", 0)\n"
             "SetOS2Value(\"WinDescentIsOffset\", 0)\n"
             "SetOS2Value(\"TypoAscentIsOffset\", 0)\n"
             "SetOS2Value(\"TypoDescentIsOffset\", 0)\n"
             "SetOS2Value(\"HHeadAscentIsOffset\", 0)\n"
             "SetOS2Value(\"HHeadDescentIsOffset\", 0)\n"
             "SetOS2Value(\"WinAscent\", 853)\n"
             "SetOS2Value(\"WinDescent\", 171)\n"
             "SetOS2Value(\"TypoAscent\", 853)\n"
             "SetOS2Value(\"TypoDescent\", -171)\n"
             "SetOS2Value(\"TypoLineGap\", 0)\n"
             "SetOS2Value(\"HHeadAscent\", 853)\n"
             "SetOS2Value(\"HHeadDescent\", -171)\n"
             "SetOS2Value(\"HHeadLineGap\", 0)\n"
             "Save(" + std::string("\"") + sfd + "\")\n");
  run_external_program("fontforge", {"-lang=ff", "-script", dir.file("template.pe")});
}

// Changes the working directory for one test, as the finished font lands there.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(old_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path old_;
};

TEST(RealBatchBuild, MakesTheFinishedFont_NeedsLinuxTools) {
  if (testing::on_windows) GTEST_SKIP() << "runs Debian's potrace, FontForge and ttx, which Wine cannot start";
  if (const std::string missing = missing_program({"potrace", "fontforge", "ttx"}); !missing.empty())
    GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
  // Japanese folder names, in the locale of a fresh machine's root shell.
  WithoutLocale no_locale;
  TempDir dir;
  InDirectory in_dir(dir.path());

  std::vector<SampleGlyph> glyphs;
  for (int code = 'A'; code <= 'Z'; ++code) glyphs.push_back({code, 6});
  for (int code = 0x3042; code <= 0x304a; code += 2) glyphs.push_back({code, 12});
  for (int code : {0x4e9c, 0x5516, 0x5a03, 0x963f, 0x9ad8}) glyphs.push_back({code, 12});
  // Folder names that a literal cannot simply hold, as a Japanese user's
  // folders may be named; on Linux a backslash is an ordinary character.
  const std::string tiles = "\\タイル \u3000\"x\"";
  const std::string work = "\\作業\\ \u00a0b\tc";
  std::filesystem::create_directory(tiles);
  std::filesystem::create_directory(work);
  write_sample(work + "/font.bdf", tiles, glyphs);
  write_template(dir, "template.sfd");
  std::filesystem::rename("template.sfd", work + "/template.sfd");

  Conversion conversion;
  conversion.font = font_type_row(FontType::font12);
  conversion.image_version = "3.0";
  Configuration& setting = conversion.config;
  setting.tile_directory = tiles;
  setting.output_bdf = work + "/font.bdf";
  setting.fontforge_script = work + "/createttf.pe";
  setting.fontforge_project = work + "/font.sfd";
  setting.work_ttf = work + "/work.ttf";
  setting.data.fontforge_template = work + "/template.sfd";
  setting.batch = {"potrace", "fontforge", "ttx", "os2.ttx", "os2-edited.ttx", "1.0", "", "", "", ""};

  write_fontforge_script(conversion, "PC Engine 12dot Ver.3.0", setting.output_bdf, setting.fontforge_script);
  ::testing::internal::CaptureStdout();
  try {
    std::vector<std::int32_t> tile_codes;
    for (const SampleGlyph& glyph : glyphs) tile_codes.push_back(glyph.code);
    build_finished_fonts(conversion, tile_codes, "pcengine_12_V3.0.ttf", FontSource{}, std::string{});
  } catch (const Stop& stop) {
    ADD_FAILURE() << stop.text;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "executing potrace\nexecuting fontforge\nexecuting ttx\nexecuting ttx\ngenerated pcengine_12_V3.0.ttf\n");
  for (const SampleGlyph& g : glyphs) {
    const std::string svg = outline_of_tile(tiles + "/" + pbm_tile_name(g.code));
    EXPECT_TRUE(testing::file_exists(svg)) << svg;
  }
  EXPECT_TRUE(testing::file_exists(work + "/font.sfd"));  // the project the script saves
  ASSERT_TRUE(testing::file_exists("pcengine_12_V3.0.ttf"));

  std::vector<std::string> check = {DOTKILN_SOURCE_DIR "/tools/checks/check_finished_font.py", "expect",
                                    "pcengine_12_V3.0.ttf", "report.txt", "12"};
  for (const SampleGlyph& g : glyphs) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%x:%d", g.code, g.width == 6 ? 512 : 1024);
    check.push_back(expected);
  }
  try {
    run_external_program("/usr/bin/python3", check);
  } catch (const Stop& stop) {
    ADD_FAILURE() << stop.text << "\n" << read_file("report.txt");
  }
}

}  // namespace
}  // namespace dotkiln
