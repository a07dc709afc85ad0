// Broken and hostile inputs and outputs through the whole program: each gets
// its exit status and a message naming the file and what is wrong, and the
// run touches nothing but the outputs the configuration names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <nlohmann/json.hpp>
#include <woff2/decode.h>
#include <woff2/output.h>

#include "cmd/options.hpp"
#include "fontbuilder/pcf_file.hpp"
#include "platform/output_claims.hpp"
#include "platform/path_join.hpp"
#include "support/batch_config.hpp"
#include "support/test_support.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#endif

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr std::size_t font12_image_size = 0x30000 + 3418 * 18;  // the last 12-dot record ends here

// One glyph, "A", that fits the 6x12 cell.
const std::string ank_font =
    "STARTFONT 2.1\nCHARS 1\nSTARTCHAR A\nENCODING 65\nBBX 6 12 0 -2\nBITMAP\n"
    "00\n20\n50\n88\n88\nF8\n88\n88\n88\n00\n00\n00\nENDCHAR\nENDFONT\n";

// Bytes no text file holds: NULs, a lone CR, invalid UTF-8, every byte value.
std::string garbage(std::size_t size) {
  std::string bytes = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\xc0\xaf";
  for (std::size_t i = 0; bytes.size() < size; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xFF);
  bytes.resize(size);
  return bytes;
}

// A line far longer than any buffer the readers use.
const std::string long_line(1 << 20, 'x');

// What the system says of a file another program holds (Windows) or that
// may not be read or written (POSIX).
const std::string denied =
    testing::on_windows ? "in use by another program (close it, or uninstall the font, and run again)"
                        : "Permission denied";


const std::string missing = testing::missing_file_reason();

// A complete set of inputs for a 12-dot run, with stand-ins for the external
// programs; each case breaks one piece of it.
struct Workspace {
  TempDir dir;
  nlohmann::json config = testing::small_batch_config("./");
  Workspace() {
    write("table.txt", "0x889F\t0x4E9C\n");
    write("header.bdf", "STARTFONT 2.1\nFONT test\nCHARS 3420\n");
    write("ank.bdf", ank_font);
    write("card.pce", std::string(font12_image_size, '\0'));
    write("template.sfd", "SplineFontDB: 3.0\n");
    stand_in("potrace", "");
    stand_in("fontforge", "printf 'work font' > work.ttf\n");
    // ttx dumps the OS/2 table that dump.src holds.
    write("dump.src", "<OS_2>\n    <xAvgCharWidth value=\"500\"/>\n</OS_2>\n");
    stand_in("ttx", "[ \"$1\" = -t ] && cat dump.src > \"$4\"\n[ \"$1\" = -m ] && printf font > \"$4\"\n");
  }

  // Claims an output as another run would, for as long as the workspace lives.
  void claim(const std::string& name) {
    claims.push_back(std::make_unique<OutputClaims>());
    ASSERT_TRUE(claims.back()->claim(path(name)));
  }
  std::vector<std::unique_ptr<OutputClaims>> claims;

  std::string ttf;  // the -ttf option, when a case gives one
  std::string path(const std::string& name) const { return dir.file(name); }
  void write(const std::string& name, const std::string& content) const { write_file(path(name), content); }
  void remove(const std::string& name) const { std::filesystem::remove(testing::native_path(path(name))); }
  void make_dir(const std::string& name) const {
    std::filesystem::create_directories(testing::native_path(path(name)));
  }
  void link_to(const std::string& name, const std::string& target) const {
    std::filesystem::create_symlink(testing::native_path(target), testing::native_path(path(name)));
  }
  // Device nodes of the workspace's own (Linux); the test has checked that it may make them.
  void full_device(const std::string& name) const {
    ASSERT_TRUE(testing::make_full_device(path(name)));
  }
  void null_device(const std::string& name) const {
    ASSERT_TRUE(testing::make_null_device(path(name)));
  }
  void stand_in(const std::string& name, const std::string& body) const {
    write(name, "#!/bin/sh\n" + body + "exit 0\n");
    std::filesystem::permissions(testing::native_path(path(name)), static_cast<std::filesystem::perms>(0755));
  }
#ifdef _WIN32
  // Holds the file open with no sharing until the workspace goes, as another program may.
  void hold_open(const std::string& name) { held.push_back(std::make_unique<testing::HeldOpen>(path(name))); }
  std::vector<std::unique_ptr<testing::HeldOpen>> held;
#endif
};

// Whether this test may make device nodes of its own (root on Linux).
bool may_make_devices() {
  TempDir probe;
  return testing::make_null_device(probe.file("null"));
}

// Every entry under `dir` (symbolic links as their target text, never
// followed) with its content, named relative to the walk's root.
void snapshot_into(const std::filesystem::path& dir, const std::string& prefix,
                   std::map<std::string, std::string>& files) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = prefix + testing::utf8_path(entry.path().filename());
    const auto type = entry.symlink_status().type();
    if (type == std::filesystem::file_type::symlink) {
      files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (type == std::filesystem::file_type::directory) {
      files[name + "/"] = "";
      snapshot_into(entry.path(), name + "/", files);
    } else if (type == std::filesystem::file_type::character) {
      files[name] = "(a device)";  // a full device reads without end
    } else {
      files[name] = read_file(testing::utf8_path(entry.path()));
    }
  }
}

std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> files;
  snapshot_into(testing::native_path(root), "", files);
  return files;
}

// The outputs a run names: what it may create or change.
bool is_named_output(const std::string& name) {
  for (const char* output :
       {"out.bdf", "font.pe", "os2.ttx", "os2_edited.ttx", "pcengine_12.ttf", "work.ttf", "font.otb", "font.woff2"}) {
    if (name == output) return true;
  }
  return name == "tiles/" || name.rfind("tiles/u", 0) == 0 || name.rfind("out/", 0) == 0;
}

struct FaultCase {
  std::string name;
  std::function<void(Workspace&)> prepare;
  std::vector<std::string> args;  // after "-image card.pce"
  int status;
  std::string err;
  std::function<void(const Workspace&)> check = nullptr;  // what the outputs hold afterwards
  bool unprivileged = false;
};

// A run that stops leaves no BDF font of its own (and here there was none before).
void expect_no_bdf(const Workspace& w) { EXPECT_FALSE(testing::file_exists(w.path("out.bdf"))); }

// The note a message about a file that cannot be opened ends with: where its
// path came from. "@" stands for the workspace, the working directory.
std::string from(const std::string& source) {
  return " (" + source + "; relative paths are taken from the working directory @)";
}
std::string from_key(const std::string& key) { return from(key + " in dotkiln.json"); }
const std::string from_config = from("the configuration file, -config");

// The stop for an output that names another file of the run: "what" is
// 'PATH (KEY, WORDS)' of each; the output comes first.
std::string clash(const std::string& output, const std::string& output_words, const std::string& other,
                  const std::string& other_words) {
  return output + " and " + other + " are one file: " + output_words + " would overwrite " + other_words +
         "; give each a path of its own\n";
}

// The header says 3420 glyphs: one ANK glyph, 3418 of the image and the extra one.
const std::string no_ank_warning =
    "warning: header.bdf (\"data\".\"bdfHeader12\"): the header says CHARS 3420, but the font holds 3419 glyphs; the "
    "BDF font says CHARS 3419\n";

const std::string not_blank_warning =
    "warning: card.pce: the first kanji glyph (JIS 0x2121, the ideographic space) is not blank; the file may not be "
    "a System Card image, may start with a header of another size, or may need another -font_type\n";

void run_cases(const std::vector<FaultCase>& cases) {
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace w;
    c.prepare(w);
    if (!w.config.is_null()) w.write("dotkiln.json", w.config.dump());
    const auto before = snapshot(w.dir.path());

    std::vector<std::string> args{"-image", "card.pce"};
    args.insert(args.end(), c.args.begin(), c.args.end());
#ifdef _WIN32
    const auto r = testing::run_dotkiln_program(args, w.dir.path());
#else
    const auto r = c.unprivileged ? testing::run_dotkiln_program_unprivileged(args, w.dir.path())
                                  : testing::run_dotkiln_program(args, w.dir.path());
#endif
    EXPECT_EQ(r.status, c.status);
    std::string err = c.err;
    if (const std::size_t at = err.find('@'); at != std::string::npos) err.replace(at, 1, w.dir.path());
    EXPECT_EQ(r.err, err);

    const auto after = snapshot(w.dir.path());
    for (const auto& [name, content] : after) {
      if (is_named_output(name)) continue;
      const auto old = before.find(name);
      if (old == before.end()) {
        ADD_FAILURE() << "created " << name;
      } else if (old->second != content) {
        ADD_FAILURE() << "changed " << name;
      }
    }
    for (const auto& [name, content] : before) {
      if (!after.contains(name)) ADD_FAILURE() << "removed " << name;
    }
    if (c.check) c.check(w);
  }
}

// An input the run cannot open, and the message that names it. On POSIX it
// has no read permission (and the run goes as an unprivileged user, as root
// reads anything); on Windows the test holds it open with no sharing, as an
// editor may, and the message reads the same.
FaultCase unreadable(const std::string& name, int status, const std::string& origin,
                     std::function<void(const Workspace&)> check = nullptr) {
  auto prepare = [name](Workspace& w) {
    // The configuration is written now, so that it too can be the file.
    w.write("dotkiln.json", w.config.dump());
    w.config = nullptr;
#ifdef _WIN32
    w.hold_open(name);
#else
    std::filesystem::permissions(w.path(name), std::filesystem::perms::none);
#endif
  };
  return {testing::on_windows ? "held open by another program" : "unreadable", prepare, {}, status,
          "open " + name + ": " + denied + origin + "\n", std::move(check), !testing::on_windows};
}

TEST(RunFaults, TheUnbrokenWorkspaceBuildsTheFont) {
  run_cases({
      {"plain run", [](Workspace&) {}, {}, 0, "",
       [](const Workspace& w) {
         const std::string bdf = read_file(w.path("out.bdf"));
         EXPECT_NE(bdf.find("STARTCHAR 0041\n"), std::string::npos);
         EXPECT_NE(bdf.find("STARTCHAR 4e9c\n"), std::string::npos);
         EXPECT_EQ(bdf.substr(bdf.size() - 8), "ENDFONT\n");
       }},
  });
}

TEST(RunFaults, TheUnbrokenWorkspaceBuildsTheFontInBatchMode_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  run_cases({
      {"batch run", [](Workspace&) {}, {"-batch"}, 0, "",
       [](const Workspace& w) {
         EXPECT_EQ(read_file(w.path("os2_edited.ttx")), "<OS_2>\n    <xAvgCharWidth value=\"1024\"/>\n</OS_2>\n");
       }},
  });
}

TEST(RunFaults, ConfigurationFile) {
  run_cases({
      {"a directory", [](Workspace& w) { w.config = nullptr, w.make_dir("dotkiln.json"); }, {}, 2,
       "read dotkiln.json: Is a directory" + from_config + "\n"},
      unreadable("dotkiln.json", 2, from_config),
      {"empty", [](Workspace& w) { w.config = nullptr, w.write("dotkiln.json", ""); }, {}, 2,
       "dotkiln.json: invalid JSON: parse error at line 1, column 1: syntax error while parsing value - unexpected "
       "end of input; expected '[', '{', or a literal\n"},
      {"binary garbage", [](Workspace& w) { w.config = nullptr, w.write("dotkiln.json", garbage(4096)); }, {}, 2,
       "dotkiln.json: invalid JSON: a NUL byte at line 4, column 62; JSON text never holds one\n"},
      {"cut short",
       [](Workspace& w) { w.config = nullptr, w.write("dotkiln.json", "{\"outputBdf\": \"out.bdf\",\n \"pbmDir\": \"til"); },
       {}, 2,
       "dotkiln.json: invalid JSON: parse error at line 2, column 16: syntax error while parsing value - invalid "
       "string: missing closing quote; last read: '\"til'\n"},
      // Windows editors save UTF-8 with a byte-order mark; it is not part of the JSON text.
      {"saved with a UTF-8 byte-order mark",
       [](Workspace& w) {
         w.write("dotkiln.json", "\xEF\xBB\xBF" + w.config.dump());
         w.config = nullptr;
       },
       {}, 0, ""},
      // Warned of, and the run goes on.
      {"a very long value under an unknown key", [](Workspace& w) { w.config["comment"] = long_line; }, {}, 0,
       "warning: dotkiln.json: unknown key \"comment\" is left out; did you mean \"workTtf\"?\n"},
  });
}

// A single backslash in a JSON path begins an escape: "tables\new.txt" holds a
// line feed. Every message that shows the path shows it escaped, on one
// line, and says which character it holds.
TEST(RunFaults, ControlCharacterInAPath) {
  const std::string escape = ": a backslash in JSON begins an escape; write each one as \\\\, or use /";
  run_cases({
      {"a line feed from \\n", [](Workspace& w) { w.config["data"]["cp932Table"] = "tables\new.txt"; }, {}, 2,
       // Windows refuses a name with a line feed before looking for it.
       "open tables\\new.txt: " + testing::system_reason("No such file or directory", 123) +
           " (\"data\".\"cp932Table\" in dotkiln.json; the path holds a line feed (\\n)" + escape +
           "; relative paths are taken from the working directory @)\n"},
      {"a folder that does not exist, from \\t", [](Workspace& w) { w.config["outputBdf"] = "out\tiles/out.bdf"; },
       {}, 1,
       "out\\tiles/out.bdf (\"outputBdf\", the BDF font): its folder does not exist; create it, or name a file in a "
       "folder that does (\"outputBdf\" in dotkiln.json: the path holds a tab (\\t)" + escape + ")\n"},
      // One spelling of a byte in every message of the run: a key and a path.
      {"an escape character in a key and in a path",
       [](Workspace& w) { w.config["\x1b" "fontType"] = "12", w.config["data"]["cp932Table"] = "tables\x1b.txt"; },
       {}, 2,
       "warning: dotkiln.json: unknown key \"\\x1bfontType\" is left out; did you mean \"fontType\"?\n"
       "open tables\\x1b.txt: " + testing::system_reason("No such file or directory", 123) +
           " (\"data\".\"cp932Table\" in dotkiln.json; the path holds the control character \\x1b" + escape +
           "; relative paths are taken from the working directory @)\n"},
  });
}

// A program that cannot be started is named with its key.
TEST(RunFaults, MissingProgram) {
  run_cases({
      {"tracer", [](Workspace& w) { w.config["batch"]["potraceExe"] = "./no-potrace"; }, {"-batch"}, 2,
       "cannot start ./no-potrace: " + missing + " (\"batch\".\"potraceExe\" in dotkiln.json; install the "
       "program, or give its full path there; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n"},
  });
}

// fontTools' own command is named by the key it is looked for beside, and a
// program path that a JSON escape broke says which character it holds.
TEST(RunFaults, MissingProgramAfterOthersRan_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  run_cases({
      {"fonttools beside ttx", [](Workspace& w) { w.config["batch"]["woff2"] = "font.woff2"; }, {"-batch"}, 2,
       "cannot start ./fonttools: No such file or directory (fontTools' own command, looked for beside "
       "\"batch\".\"ttxExe\" in dotkiln.json; install fontTools, or give the full path of ttx there, with fonttools "
       "beside it; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n"},
      // "C:\tools\fontforge.exe" in JSON: \t is a tab, \f a form feed.
      {"FontForge named with single backslashes",
       [](Workspace& w) { w.config["batch"]["fontForgeExe"] = "C:\tools\fontforge.exe"; }, {"-batch"}, 2,
       "cannot start C:\\tools\\fontforge.exe: No such file or directory (\"batch\".\"fontForgeExe\" in "
       "dotkiln.json; the path holds a tab (\\t) and a form feed (\\f): a backslash in JSON begins an escape; write "
       "each one as \\\\, or use /; install the program, or give its full path there; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n"},
  });
}

// A message names the setting the user gave: the tile folder that names the
// image is "pbmDir", and an empty -image says so.
TEST(RunFaults, MessagesNameTheSettingGiven) {
  run_cases({
      {"the tile folder naming the image", [](Workspace& w) { w.config["pbmDir"] = "card.pce"; }, {}, 1,
       "open card.pce: Not a directory" + from_key("\"pbmDir\"") + "\n", expect_no_bdf},
      {"-image=", [](Workspace&) {}, {"-image="}, 2,
       "-image is empty: give the path of the System Card image, as in -image FILE\n" + usage_summary(DOTKILN_EXE),
       expect_no_bdf},
  });
}

TEST(RunFaults, ShiftJisTable) {
  const std::string no_pair =
      "table.txt: no line holds a pair of codes like 0x889F<TAB>0x4E9C (a Shift_JIS code, blanks or a tab, its "
      "Unicode code point); use a code page 932 to Unicode table\n";
  const std::string origin = from_key("\"data\".\"cp932Table\"");
  run_cases({
      {"a directory", [](Workspace& w) { w.remove("table.txt"), w.make_dir("table.txt"); }, {}, 2,
       "read table.txt: Is a directory" + origin + "\n"},
      unreadable("table.txt", 2, origin),
      // A table that maps nothing would put every kanji under code point 0.
      {"empty", [](Workspace& w) { w.write("table.txt", ""); }, {}, 2, no_pair, expect_no_bdf},
      {"binary garbage", [](Workspace& w) { w.write("table.txt", garbage(100000)); }, {}, 2, no_pair},
      // One that lacks codes is a table all the same: those go under code point 0.
      {"a table with one pair", [](Workspace& w) { w.write("table.txt", "0x8140\t0x3000\n"); }, {}, 0, "",
       [](const Workspace& w) {
         const std::string bdf = read_file(w.path("out.bdf"));
         EXPECT_EQ(bdf.find("STARTCHAR 4e9c\n"), std::string::npos);
         EXPECT_NE(bdf.find("STARTCHAR 3000\n"), std::string::npos);
         EXPECT_NE(bdf.find("STARTCHAR 0000\nENCODING 0\n"), std::string::npos);
       }},
      {"a very long line before the mapping",
       [](Workspace& w) { w.write("table.txt", "# " + long_line + "\r\n0x889F\t0x4E9C\n"); }, {}, 0, "",
       [](const Workspace& w) {
         EXPECT_NE(read_file(w.path("out.bdf")).find("STARTCHAR 4e9c\n"), std::string::npos);
       }},
  });
}

TEST(RunFaults, BdfHeader) {
  const std::string origin = from_key("\"data\".\"bdfHeader12\"");
  run_cases({
      {"a directory", [](Workspace& w) { w.remove("header.bdf"), w.make_dir("header.bdf"); }, {}, 2,
       "read header.bdf: Is a directory" + origin + "\n", expect_no_bdf},
      unreadable("header.bdf", 2, origin, expect_no_bdf),
  });
}

TEST(RunFaults, AnkFont) {
  const std::string origin = from_key("\"data\".\"bdfFont6x12\"");
  auto no_ank_glyph = [](const Workspace& w) {
    const std::string bdf = read_file(w.path("out.bdf"));
    EXPECT_EQ(bdf.find("STARTCHAR 0041\n"), std::string::npos);
    EXPECT_EQ(bdf.substr(bdf.size() - 8), "ENDFONT\n");
  };
  run_cases({
      {"a directory", [](Workspace& w) { w.remove("ank.bdf"), w.make_dir("ank.bdf"); }, {}, 2,
       "read ank.bdf: Is a directory" + origin + "\n", expect_no_bdf},
      unreadable("ank.bdf", 2, origin, expect_no_bdf),
      {"empty", [](Workspace& w) { w.write("ank.bdf", ""); }, {}, 0, no_ank_warning, no_ank_glyph},
      {"binary garbage", [](Workspace& w) { w.write("ank.bdf", garbage(100000)); }, {}, 0, no_ank_warning,
       no_ank_glyph},
      {"a glyph too wide for the cell",
       [](Workspace& w) { w.write("ank.bdf", "STARTCHAR A\nENCODING 65\nBBX 8 12 0 -2\nBITMAP\nFF\nENDCHAR\n"); },
       {}, 2,
       "ank.bdf:2: the glyph with ENCODING 65 does not fit the 6x12 ANK cell: its BBX x offset 0 and width 8 reach "
       "past the cell width of 6\n",
       expect_no_bdf},
      {"a very long line before the glyph",
       [](Workspace& w) { w.write("ank.bdf", "COMMENT " + long_line + "\n" + ank_font); },
       {}, 0, "",
       [](const Workspace& w) {
         EXPECT_NE(read_file(w.path("out.bdf")).find("STARTCHAR 0041\n"), std::string::npos);
       }},
  });
}

TEST(RunFaults, SystemCardImage) {
  // The image is read and checked before the first output is made.
  auto ank_only = [](const Workspace& w) {
    expect_no_bdf(w);
    EXPECT_FALSE(testing::file_exists(w.path("tiles")));
  };
  const std::string origin = from("the System Card image, -image");
  const std::string too_small = ": the image holds 1000 bytes, but font type 12 needs 258132 bytes of glyph records\n";
  run_cases({
      {"a directory", [](Workspace& w) { w.remove("card.pce"), w.make_dir("card.pce"); }, {}, 1,
       "read card.pce: Is a directory" + origin + "\n", ank_only},
      unreadable("card.pce", 1, origin, ank_only),
      {"missing", [](Workspace& w) { w.remove("card.pce"); }, {}, 1,
       "open card.pce: " + missing + origin + "\n", ank_only},
      {"empty", [](Workspace& w) { w.write("card.pce", ""); }, {}, 1,
       "card.pce: the image holds 0 bytes, but font type 12 needs 258132 bytes of glyph records\n", ank_only},
      {"binary garbage, too small", [](Workspace& w) { w.write("card.pce", garbage(1000)); }, {}, 1,
       "card.pce" + too_small, ank_only},
      // Any bytes of the full size decode to glyphs; without the version code the
      // name has no version, and the ink in the first record earns a warning.
      {"binary garbage of the full size", [](Workspace& w) { w.write("card.pce", garbage(font12_image_size)); }, {}, 0,
       not_blank_warning,
       [](const Workspace& w) {
         const std::string bdf = read_file(w.path("out.bdf"));
         EXPECT_EQ(bdf.substr(bdf.size() - 8), "ENDFONT\n");
       }},
  });
}

TEST(RunFaults, OutputsThatCannotBeWritten) {
#ifdef _WIN32
  // Windows has no device on which every write fails; an output that
  // another program holds open with no sharing cannot even be opened.
  run_cases({
      {"BDF font held open by another program", [](Workspace& w) { w.hold_open("out.bdf"); }, {}, 1,
       "open out.bdf: " + denied + from_key("\"outputBdf\"") + "\n"},
      {"a tile held open by another program", [](Workspace& w) { w.make_dir("tiles"), w.hold_open("tiles/u0041.pbm"); },
       {}, 1, "open " + path_join("tiles", "u0041.pbm") + ": " + denied + from_key("\"pbmDir\"") + "\n",
       expect_no_bdf},
      {"FontForge script held open by another program", [](Workspace& w) { w.hold_open("font.pe"); }, {}, 1,
       "open font.pe: " + denied + from_key("\"fontForgeScript\"") + "\n"},
      // An installed font or a font viewer holds the finished font: found before any program runs.
      {"finished font held open by another program",
       [](Workspace& w) { w.write("pcengine_12.ttf", "earlier"), w.hold_open("pcengine_12.ttf"); }, {"-batch"}, 1,
       "open pcengine_12.ttf: " + denied + from("the finished font, -ttf") + "\n", expect_no_bdf},
  });
#else
  if (!may_make_devices()) GTEST_SKIP() << "making a full device node needs root";
  // Each stop comes after the BDF font is opened: the earlier one stays as
  // it was, and nothing written beside it is left.
  auto earlier_bdf_kept = [](const Workspace& w) { EXPECT_EQ(read_file(w.path("out.bdf")), "earlier BDF"); };
  run_cases({
      {"BDF font on a full device", [](Workspace& w) { w.full_device("full"), w.config["outputBdf"] = "full"; }, {}, 1,
       "write full: No space left on device\n"},
      {"a tile on a full device",
       [](Workspace& w) { w.write("out.bdf", "earlier BDF"), w.make_dir("tiles"), w.full_device("tiles/u0041.pbm"); }, {},
       1, "write tiles/u0041.pbm: No space left on device\n", earlier_bdf_kept},
      {"a tile through a link to a full device",
       [](Workspace& w) {
         w.write("out.bdf", "earlier BDF"), w.full_device("full"), w.make_dir("tiles"), w.link_to("tiles/u4e9c.pbm", w.path("full"));
       },
       {}, 1, "write tiles/u4e9c.pbm: No space left on device\n", earlier_bdf_kept},
      {"FontForge script on a full device",
       [](Workspace& w) { w.full_device("full"), w.config["fontForgeScript"] = "full"; }, {}, 1,
       "write full: No space left on device\n"},
  });
#endif
}

TEST(RunFaults, OutputsThatCannotBeCreated) {
  run_cases({
      {"BDF font is a directory", [](Workspace& w) { w.make_dir("out.bdf"); }, {}, 1,
       "open out.bdf: Is a directory" + from_key("\"outputBdf\"") + "\n"},
      {"tile directory is a file", [](Workspace& w) { w.write("tiles", "a file"); }, {}, 1,
       "open tiles: Not a directory" + from_key("\"pbmDir\"") + "\n",
       expect_no_bdf},
      {"a tile is a directory", [](Workspace& w) { w.make_dir("tiles/u4e9c.pbm"); }, {}, 1,
       "open " + path_join("tiles", "u4e9c.pbm") + ": Is a directory" + from_key("\"pbmDir\"") + "\n", expect_no_bdf},
      {"FontForge script is a directory", [](Workspace& w) { w.make_dir("font.pe"); }, {}, 1,
       "open font.pe: Is a directory" + from_key("\"fontForgeScript\"") + "\n"},
      // Found before the tile folder is made.
      {"BDF font's folder missing", [](Workspace& w) { w.config["outputBdf"] = "no/such/out.bdf"; }, {}, 1,
       "no/such/out.bdf (\"outputBdf\", the BDF font): its folder does not exist; create it, or name a file in a "
       "folder that does\n",
       [](const Workspace& w) { EXPECT_FALSE(testing::file_exists(w.path("tiles"))); }},
      {"finished font's folder missing", [](Workspace&) {}, {"-batch", "-ttf", path_join("fonts", "font.ttf")}, 1,
       path_join("fonts", "font.ttf") + " (-ttf, the finished font): its folder does not exist; create it, or name a "
       "file in a folder that does\n"},
      // Without a tile folder nothing is made first: a missing folder is missing.
      {"FontForge script's folder missing, no tile folder set",
       [](Workspace& w) { w.config.erase("pbmDir"), w.config["fontForgeScript"] = path_join("scripts", "font.pe"); }, {}, 1,
       path_join("scripts", "font.pe") + " (\"fontForgeScript\", the FontForge script): its folder does not exist; "
       "create it, or name a file in a folder that does\n"},
      {"finished font's folder missing, no tile folder set", [](Workspace& w) { w.config.erase("pbmDir"); },
       {"-batch", "-ttf", path_join("fonts", "font.ttf")}, 1,
       path_join("fonts", "font.ttf") + " (-ttf, the finished font): its folder does not exist; create it, or name a "
       "file in a folder that does\n"},
      // The tile folder and the folders above it are made first.
      {"BDF font in the tile folder, made by the run",
       [](Workspace& w) { w.config["pbmDir"] = "out/tiles", w.config["outputBdf"] = "out/font.bdf"; }, {}, 0, "",
       [](const Workspace& w) { EXPECT_TRUE(testing::file_exists(w.path("out/font.bdf"))); }},
  });
}

// Every finished font whose folder is missing is the same mistake, with the
// same status, whichever builder makes the fonts; nothing is written.
TEST(RunFaults, FinishedFontsWhoseFolderIsMissing) {
  const std::string font = path_join("fonts", "font");
  const struct {
    std::string name;
    std::function<void(Workspace&)> prepare;
    std::vector<std::string> args;
    std::string message;
  } fonts[] = {
      {"-ttf", [](Workspace&) {}, {"-ttf", font + ".ttf"}, font + ".ttf (-ttf, the finished font)"},
      {"batch.otb", [&](Workspace& w) { w.config["batch"]["otb"] = font + ".otb"; }, {},
       font + ".otb (\"batch\".\"otb\", the bitmap-only OpenType font)"},
      {"batch.woff2", [&](Workspace& w) { w.config["batch"]["woff2"] = font + ".woff2"; }, {},
       font + ".woff2 (\"batch\".\"woff2\", the WOFF2 web font)"},
      {"batch.pcf", [&](Workspace& w) { w.config["batch"]["pcf"] = font + ".pcf"; }, {},
       font + ".pcf (\"batch\".\"pcf\", the PCF font)"},
  };
  std::vector<FaultCase> cases;
  for (const char* builder : {"tools", "dotkiln"}) {
    for (const auto& f : fonts) {
      auto prepare = [&f, builder](Workspace& w) {
        w.config["batch"]["builder"] = builder;
        f.prepare(w);
      };
      std::vector<std::string> args{"-batch"};
      args.insert(args.end(), f.args.begin(), f.args.end());
      cases.push_back({f.name + " by " + builder, prepare, args, 1,
                       f.message + ": its folder does not exist; create it, or name a file in a folder that does\n",
                       expect_no_bdf});
    }
  }
  run_cases(cases);
}

// The patched OS/2 dump, the one output of batch mode.
TEST(RunFaults, PatchedOsTwoDump_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  if (may_make_devices()) {
    run_cases({{"on a full device", [](Workspace& w) { w.full_device("full"), w.config["batch"]["editedTtxXml"] = "full"; },
                {"-batch"}, 2, "write full: No space left on device\n"}});
  }
  run_cases({
      {"a directory", [](Workspace& w) { w.make_dir("os2_edited.ttx"); }, {"-batch"}, 2,
       "open os2_edited.ttx: Is a directory" + from_key("\"batch\".\"editedTtxXml\"") + "\n"},
      // Found before any program runs.
      {"over the dump", [](Workspace& w) { w.config["batch"]["editedTtxXml"] = "os2.ttx"; }, {"-batch"}, 1,
       clash("os2.ttx (\"batch\".\"ttxXml\", the OS/2 dump)", "the OS/2 dump",
             "os2.ttx (\"batch\".\"editedTtxXml\", the patched OS/2 dump)", "the patched OS/2 dump"),
       [](const Workspace& w) { EXPECT_FALSE(testing::file_exists(w.path("os2.ttx"))); }},
  });
}

// An output path that names an input, however spelt, would empty that input
// (often before it is read); the output is refused and the input kept.
TEST(RunFaults, OutputsThatNameAnInput) {
  run_cases({
      {"BDF font over the BDF header", [](Workspace& w) { w.config["outputBdf"] = "header.bdf"; }, {}, 1,
       clash("header.bdf (\"outputBdf\", the BDF font)", "the BDF font",
             "header.bdf (\"data\".\"bdfHeader12\", the BDF header)", "the BDF header")},
      {"BDF font over the ANK font, spelt another way",
       [](Workspace& w) { w.config["outputBdf"] = "./tiles/../ank.bdf"; }, {}, 1,
       clash("./tiles/../ank.bdf (\"outputBdf\", the BDF font)", "the BDF font",
             "ank.bdf (\"data\".\"bdfFont6x12\", the ANK font)", "the ANK font")},
      {"BDF font over the configuration", [](Workspace& w) { w.config["outputBdf"] = "dotkiln.json"; }, {}, 1,
       clash("dotkiln.json (\"outputBdf\", the BDF font)", "the BDF font",
             "dotkiln.json (-config, the configuration file)", "the configuration file")},
      // Two outputs on one file are found before either is written.
      {"FontForge script over the BDF font", [](Workspace& w) { w.config["fontForgeScript"] = "out.bdf"; }, {}, 1,
       clash("out.bdf (\"outputBdf\", the BDF font)", "the BDF font",
             "out.bdf (\"fontForgeScript\", the FontForge script)", "the FontForge script"),
       expect_no_bdf},
      {"FontForge script over the Shift_JIS table", [](Workspace& w) { w.config["fontForgeScript"] = "table.txt"; }, {},
       1, clash("table.txt (\"fontForgeScript\", the FontForge script)", "the FontForge script",
                "table.txt (\"data\".\"cp932Table\", the Shift_JIS table)", "the Shift_JIS table")},
  });
  // Devices are no files of the run: writing the BDF font and the script
  // both into the null device is allowed (an input must be a file).
  if (testing::on_windows || may_make_devices()) {
    run_cases({{"BDF font and the script both the null device",
                [](Workspace& w) {
                  const std::string null_device = testing::on_windows ? "NUL" : "null";
                  if (!testing::on_windows) w.null_device(null_device);
                  w.config["outputBdf"] = null_device, w.config["fontForgeScript"] = null_device;
                },
                {}, 0, ""}});
  }
}

TEST(RunFaults, SymbolicLinks_NeedsSymlinks) {
  if (testing::on_windows) GTEST_SKIP() << "making a symbolic link on Windows needs a right that tests do not have";
  run_cases({
      // Reported missing, yet it cannot be made (as in a read-only folder):
      // said so, not as the first tile's "No such file or directory".
      {"tile folder that cannot be made",
       [](Workspace& w) { w.link_to("gone", "nowhere/at-all"), w.config["pbmDir"] = "gone/pbm"; }, {}, 1,
       "cannot make the folder gone/pbm (\"pbmDir\" in dotkiln.json): its folder takes no new files; run dotkiln "
       "in a folder of your own, or set the key to one\n", expect_no_bdf},
      {"configuration is a link loop",
       [](Workspace& w) { w.config = nullptr, w.link_to("dotkiln.json", "dotkiln.json"); }, {}, 2,
       "open dotkiln.json: Too many levels of symbolic links" + from_config + "\n"},
      {"BDF font over the image, through a link",
       [](Workspace& w) { w.link_to("card-link.pce", "card.pce"), w.config["outputBdf"] = "card-link.pce"; }, {}, 1,
       clash("card-link.pce (\"outputBdf\", the BDF font)", "the BDF font",
             "card.pce (-image, the System Card image)", "the System Card image")},
  });
}

TEST(RunFaults, OsTwoDump_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  run_cases({
      {"a very long line before the width",
       [](Workspace& w) { w.write("dump.src", "<!-- " + long_line + " -->\r\n    <xAvgCharWidth value=\"500\"/>"); },
       {"-batch"}, 0, "",
       [](const Workspace& w) {
         EXPECT_EQ(read_file(w.path("os2_edited.ttx")),
                   "<!-- " + long_line + " -->\n    <xAvgCharWidth value=\"1024\"/>\n");
       }},
      {"a directory", [](Workspace& w) { w.make_dir("os2.ttx"), w.stand_in("ttx", ""); }, {"-batch"}, 2,
       "open os2.ttx: Is a directory" + from_key("\"batch\".\"ttxXml\"") + "\n"},
  });
}

}  // namespace
}  // namespace dotkiln

namespace dotkiln {
namespace {

// Every entry of the workspace with its content, nothing left out.
std::map<std::string, std::string> whole_snapshot(const Workspace& w) { return snapshot(w.dir.path()); }

// dotkiln -batch in the workspace, with its -ttf when it has one.
testing::ProgramResult run_batch(const Workspace& w) {
  std::vector<std::string> args = {"-batch", "-image", "card.pce"};
  if (!w.ttf.empty()) args.insert(args.end(), {"-ttf", w.ttf});
  return testing::run_dotkiln_program(args, w.dir.path());
}

struct WrittenKey {
  std::string name;  // as the message names it
  std::function<void(Workspace&, const std::string&)> set;
};

const std::vector<WrittenKey> written_keys = {
    {"\"outputBdf\"", [](Workspace& w, const std::string& path) { w.config["outputBdf"] = path; }},
    {"\"fontForgeScript\"", [](Workspace& w, const std::string& path) { w.config["fontForgeScript"] = path; }},
    {"\"fontForgeProject\"", [](Workspace& w, const std::string& path) { w.config["fontForgeProject"] = path; }},
    {"\"workTtf\"", [](Workspace& w, const std::string& path) { w.config["workTtf"] = path; }},
    {"\"batch\".\"ttxXml\"", [](Workspace& w, const std::string& path) { w.config["batch"]["ttxXml"] = path; }},
    {"\"batch\".\"editedTtxXml\"",
     [](Workspace& w, const std::string& path) { w.config["batch"]["editedTtxXml"] = path; }},
    {"-ttf", [](Workspace& w, const std::string& path) { w.ttf = path; }},
};

// Each output set in turn to another file of the run: refused with exit 1
// before anything is written or started, naming both paths and their keys,
// and every file of the folder as it was.
TEST(RunFiles, AnOutputOnAnotherFileOfTheRunIsRefusedBeforeAnythingIsWritten) {
  const struct {
    std::string path;
    std::string key;  // of the file it would overwrite
  } targets[] = {
      {"card.pce", "-image"},
      {"table.txt", "\"data\".\"cp932Table\""},
      {"header.bdf", "\"data\".\"bdfHeader12\""},
      {"template.sfd", "\"data\".\"fontForgeTemplate\""},
      {path_join("tiles", "u4e9c.pbm"), "\"pbmDir\""},
      {"dotkiln.json", "-config"},
  };
  for (const WrittenKey& key : written_keys) {
    for (const auto& target : targets) {
      SCOPED_TRACE(key.name + " = " + target.path);
      Workspace w;
      w.write("template.sfd", "SplineFontDB: 3.0\n");
      key.set(w, target.path);
      w.write("dotkiln.json", w.config.dump());
      const auto before = whole_snapshot(w);
      const auto r = run_batch(w);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(target.path + " ("), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(key.name), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(target.key), std::string::npos) << r.err;
      EXPECT_EQ(r.out.find("executing"), std::string::npos) << r.out;
      EXPECT_TRUE(whole_snapshot(w) == before);
    }
  }
}

// Two outputs on one file, and an output on another output.
TEST(RunFiles, TwoOutputsOnOneFileAreRefused) {
  for (std::size_t i = 0; i < written_keys.size(); ++i) {
    const WrittenKey& first = written_keys[i];
    const WrittenKey& second = written_keys[(i + 1) % written_keys.size()];
    SCOPED_TRACE(first.name + " and " + second.name);
    Workspace w;
    first.set(w, "same.out");
    second.set(w, "same.out");
    w.write("dotkiln.json", w.config.dump());
    const auto before = whole_snapshot(w);
    const auto r = run_batch(w);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(first.name), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(second.name), std::string::npos) << r.err;
    EXPECT_TRUE(whole_snapshot(w) == before);
  }
}

// A device node of the test's own: dotkiln writes its own outputs into it in
// place; what a program makes, or dotkiln renames into place, is refused.
// Either way the node stays a device.
TEST(RunFiles, DeviceNodesAreWrittenInPlaceOrRefused_NeedsMknod) {
  if (testing::on_windows) GTEST_SKIP() << "Windows has no device nodes a test can make";
  for (const WrittenKey& key : written_keys) {
    SCOPED_TRACE(key.name);
    Workspace w;
    if (!testing::make_null_device(w.path("device"))) GTEST_SKIP() << "making a device node needs root";
    key.set(w, "device");
    w.write("dotkiln.json", w.config.dump());
    const auto r = run_batch(w);
    const bool in_place = key.name == "\"outputBdf\"" || key.name == "\"fontForgeScript\"" ||
                          key.name == "\"batch\".\"editedTtxXml\"";
    if (in_place) {
      EXPECT_EQ(r.status, 0) << r.err;
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("device (" + key.name), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("is a device, not a file"), std::string::npos) << r.err;
      EXPECT_EQ(r.out.find("executing"), std::string::npos) << r.out;
    }
    EXPECT_TRUE(testing::is_character_device(w.path("device")));
  }
}

TEST(RunFiles, StrayWordsAreAUsageError) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      // Alone, an existing file is a card dropped on the program (card mode).
      {{"-batch", "mycard.pce"},
       "not an option: \"mycard.pce\" (every value follows its option, as in -image FILE); to convert it, give -image "
       "mycard.pce"},
      {{"-config", "dotkiln.json", "stray", "-font_type", "16"},
       "not an option: \"stray\" (every value follows its option, as in -image FILE)"},
      {{"/font_type", "16"}, "not an option: \"/font_type\" (options begin with a dash: -font_type)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Workspace w;
    w.write("mycard.pce", "");
    w.write("dotkiln.json", w.config.dump());
    const auto before = whole_snapshot(w);
    const auto r = testing::run_dotkiln_program(c.args, w.dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with(c.message + "\nUsage of ")) << r.err;
    EXPECT_TRUE(whole_snapshot(w) == before);
  }
}

TEST(RunFiles, WarningsThatLeaveTheRunGoingOn) {
  const std::string ank_box = "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -2\n" + ank_font.substr(14);
  run_cases({
      // The BDF font's CHARS line counts the glyphs it holds.
      {"a header with a wrong CHARS", [](Workspace& w) { w.write("header.bdf", "STARTFONT 2.1\nCHARS 3514\n"); }, {},
       0,
       "warning: header.bdf (\"data\".\"bdfHeader12\"): the header says CHARS 3514, but the font holds 3420 glyphs; "
       "the BDF font says CHARS 3420\n",
       [](const Workspace& w) { EXPECT_TRUE(read_file(w.path("out.bdf")).starts_with("STARTFONT 2.1\nCHARS 3420\n")); }},
      {"an ANK font of another size", [ank_box](Workspace& w) { w.write("ank.bdf", ank_box); }, {}, 0,
       "warning: ank.bdf: \"data\".\"bdfFont6x12\" wants a 6x12 font, but its FONTBOUNDINGBOX is 8x16; it may belong "
       "in \"data\".\"bdfFont8x16\"\n"},
      {"-ttf without -batch", [](Workspace&) {}, {"-ttf", "font.ttf"}, 0,
       "warning: -ttf names the finished font of batch mode; without -batch no TrueType font is made\n",
       [](const Workspace& w) { EXPECT_FALSE(testing::file_exists(w.path("font.ttf"))); }},
  });
}

// Outlines in the tile folder that no tile of dotkiln's lies beside would be
// imported into the font: the run stops before it writes anything, and keeps them.
TEST(RunFiles, ForeignOutlinesInTheTileFolderStopTheBatch) {
  auto kept = [](const std::string& outline) {
    return [outline](const Workspace& w) {
      EXPECT_EQ(read_file(w.path(outline)), "<svg/>");
      expect_no_bdf(w);
    };
  };
  run_cases({
      {"in the tile folder", [](Workspace& w) { w.make_dir("tiles"), w.write("tiles/u1f600.svg", "<svg/>"); },
       {"-batch"}, 1,
       "tiles (\"pbmDir\", the tile folder) holds u1f600.svg, named like outlines of tiles but with no tile beside "
       "them: FontForge would import them into the font; move them, or give \"pbmDir\" a folder of its own\n",
       kept("tiles/u1f600.svg")},
      {"in the working directory, with pbmDir empty",
       [](Workspace& w) { w.config["pbmDir"] = "", w.write("u1f600.svg", "<svg/>"); }, {"-batch"}, 1,
       "the working directory (\"pbmDir\", the tile folder) holds u1f600.svg, named like outlines of tiles but with "
       "no tile beside them: FontForge would import them into the font; move them, or give \"pbmDir\" a folder of "
       "its own\n",
       kept("u1f600.svg")},
  });
}

// A file far larger than a card (a CD image given by mistake) is refused
// before anything is written.
TEST(RunFiles, AnImageFarLargerThanACardIsRefused) {
  run_cases({
      {"5 MiB", [](Workspace& w) { w.write("card.pce", std::string(5 << 20, '\0')); }, {}, 1,
       "card.pce: the file holds 5242880 bytes, but a System Card image holds 262144 bytes (262656 with a copier "
       "header): give the dump of a System Card with -image, not a CD image\n",
       [](const Workspace& w) { EXPECT_FALSE(testing::file_exists(w.path("tiles"))); }},
  });
}

// A FIFO with far more behind it than a card holds: refused when it is
// opened, without reading it, and never opened a second time (that would
// wait for a writer that has gone).
TEST(RunFiles, AFifoImageIsOpenedOnceAndRefused_NeedsFifo) {
  if (testing::on_windows) GTEST_SKIP() << "Windows has no FIFO that a path in a folder names";
#ifndef _WIN32
  Workspace w;
  w.write("dotkiln.json", w.config.dump());
  w.remove("card.pce");
  const std::string fifo = w.path("card.pce");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> run_ended = false;
  int opens = 0;
  // Feeds 20 MB to each open of the FIFO for reading. A non-blocking open
  // for writing succeeds only while a reader has it open (or waits in open),
  // so the writer never waits for a reader that does not come.
  std::thread writer([&] {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);  // a gone reader is EPIPE, not the end of the test
    const std::string chunk(1 << 16, '\x11');
    while (!run_ended) {
      const int descriptor = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (descriptor < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      ++opens;
      ::fcntl(descriptor, F_SETFL, 0);
      for (std::size_t written = 0; written < 20'000'000;) {
        const ssize_t count = ::write(descriptor, chunk.data(), chunk.size());
        if (count < 0) break;
        written += static_cast<std::size_t>(count);
      }
      const timespec no_wait{};
      sigtimedwait(&pipe_signal, nullptr, &no_wait);
      ::close(descriptor);
    }
  });
  const auto r = testing::run_dotkiln_program({"-image", "card.pce"}, w.dir.path());
  run_ended = true;
  writer.join();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "open card.pce: not a file (a FIFO, device or socket); name a file (the System Card image, -image; "
                   "relative paths are taken from the working directory " + w.dir.path() + ")\n");
  // The writer may have met the run's one open.
  EXPECT_LE(opens, 1);
  expect_no_bdf(w);
  EXPECT_FALSE(testing::file_exists(w.path("tiles")));
#endif
}

}  // namespace
}  // namespace dotkiln

namespace dotkiln {
namespace {

// The message of a tile that reaches another file of the run: `other` is
// its path, key and words as messages name a file.
std::string tile_clash(const std::string& tile, const std::string& other, const std::string& words) {
  return tile + " (a tile in \"pbmDir\") and " + other + " are one file: the tiles would overwrite " + words +
         "; remove the link, or give \"pbmDir\" a folder of its own\n";
}

// A folder anyone may read and enter, and nobody may add a file to.
constexpr std::filesystem::perms read_only_folder =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec | std::filesystem::perms::group_read |
    std::filesystem::perms::group_exec | std::filesystem::perms::others_read | std::filesystem::perms::others_exec;

// Tiles, and the outlines the tracer writes beside them, are outputs like
// every other: checked by the file they reach before the first write.
TEST(RunPlaces, TilesThatReachAFileOfTheRun_NeedsSymlinks) {
  if (testing::on_windows) GTEST_SKIP() << "making a symbolic link on Windows needs a right that tests do not have";
  run_cases({
      {"a tile linked to the Shift_JIS table",
       [](Workspace& w) { w.make_dir("tiles"), w.link_to("tiles/u4e9c.pbm", "../table.txt"); }, {}, 1,
       tile_clash("tiles/u4e9c.pbm", "table.txt (\"data\".\"cp932Table\", the Shift_JIS table)", "the Shift_JIS table")},
      {"a tile hard-linked to the ANK font",
       [](Workspace& w) {
         w.make_dir("tiles");
         std::filesystem::create_hard_link(w.path("ank.bdf"), w.path("tiles/u0041.pbm"));
       },
       {}, 1, tile_clash("tiles/u0041.pbm", "ank.bdf (\"data\".\"bdfFont6x12\", the ANK font)", "the ANK font")},
      {"an outline linked to the configuration",
       [](Workspace& w) { w.make_dir("tiles"), w.link_to("tiles/u0041.svg", "../dotkiln.json"); }, {"-batch"}, 1,
       "tiles/u0041.svg (an outline in \"pbmDir\") and dotkiln.json (-config, the configuration file) are one file: "
       "the tiles would overwrite the configuration file; remove the link, or give \"pbmDir\" a folder of its own\n"},
      {"a tile linked to nothing",
       [](Workspace& w) { w.make_dir("tiles"), w.link_to("tiles/u0041.pbm", "gone/u0041.pbm"); }, {}, 1,
       "tiles/u0041.pbm (a tile in \"pbmDir\") is a symbolic link to nothing: writing it would make a file where "
       "the link points; remove the link\n"},
  });
}

TEST(RunPlaces, ATileThatCannotBeReplaced_NeedsUnprivilegedUser) {
  if (testing::on_windows) GTEST_SKIP() << "Windows has no user whose rights the test can take";
  run_cases({
      {"a read-only tile",
       [](Workspace& w) {
         w.make_dir("tiles"), w.write("tiles/u0041.pbm", "P1\n");
#ifndef _WIN32
         // The folder the run's user's own (one open to all is refused), the tile not.
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown(w.path("tiles").c_str(), 65534, 65534), 0);
         }
#endif
         std::filesystem::permissions(w.path("tiles/u0041.pbm"), std::filesystem::perms::owner_read);
       },
       {}, 1, "open tiles/u0041.pbm: Permission denied" + from_key("\"pbmDir\"") + "\n", nullptr, true},
      // The BDF font is never written in place for want of a folder that takes a file beside it.
      {"the BDF font in a folder that takes no new file",
       [](Workspace& w) {
         w.make_dir("fonts"), w.write("fonts/out.bdf", "earlier BDF"), w.config["outputBdf"] = "fonts/out.bdf";
         std::filesystem::permissions(w.path("fonts/out.bdf"), std::filesystem::perms::all);
         std::filesystem::permissions(w.path("fonts"), read_only_folder);
       },
       {}, 1, "open fonts/out.bdf: Permission denied" + from_key("\"outputBdf\"") + "\n",
       [](const Workspace& w) {
         std::filesystem::permissions(w.path("fonts"), std::filesystem::perms::owner_all);
         EXPECT_EQ(read_file(w.path("fonts/out.bdf")), "earlier BDF");
       },
       true},
  });
}

// The tile folder is the one the system reaches when the run writes: the
// checks, the clean-up and the tracer all look at that one.
TEST(RunPlaces, TileFolderWithAClimbingStep_NeedsSymlinks) {
  if (testing::on_windows) GTEST_SKIP() << "making a symbolic link on Windows needs a right that tests do not have";
  const std::string foreign = " (\"pbmDir\", the tile folder) holds u1f600.svg, named like outlines of tiles but with no "
                              "tile beside them: FontForge would import them into the font; move them, or give "
                              "\"pbmDir\" a folder of its own\n";
  run_cases({
      {"after a folder not made yet",
       [](Workspace& w) { w.make_dir("tiles"), w.write("tiles/u1f600.svg", "<svg/>"), w.config["pbmDir"] = "tiles/x/.."; },
       {"-batch"}, 1, "@/tiles" + foreign},
      {"after a link to another folder",
       [](Workspace& w) {
         w.make_dir("tiles"), w.make_dir("other/sub"), w.write("other/u1f600.svg", "<svg/>");
         w.link_to("tiles/lnk", w.path("other/sub")), w.config["pbmDir"] = "tiles/lnk/..";
       },
       {"-batch"}, 1, "@/other" + foreign},
  });
}

// An output may not be the tile folder, nor a folder the run makes for it.
TEST(RunPlaces, OutputsOnTheTileFolder) {
  const std::string made = " names the tile folder tiles (\"pbmDir\") or a folder above it, which the run makes first: ";
  run_cases({
      {"the BDF font", [](Workspace& w) { w.config["outputBdf"] = "tiles"; }, {}, 1,
       "tiles (\"outputBdf\", the BDF font)" + made + "the BDF font needs a file name of its own\n"},
      {"the finished font on the tile folder's parent",
       [](Workspace& w) { w.config["pbmDir"] = path_join("out", "tiles"); }, {"-batch", "-ttf", "out"}, 1,
       "out (-ttf, the finished font) names the tile folder " + path_join("out", "tiles") +
           " (\"pbmDir\") or a folder above it, which the run makes first: the finished font needs a file name of its "
           "own\n"},
  });
}

// The finished font through a link: the folder that takes the rename is the target's.
TEST(RunPlaces, FinishedFontThroughALink_NeedsUnprivilegedUser) {
  if (testing::on_windows) GTEST_SKIP() << "Windows has no user whose rights the test can take";
  run_cases({
      {"a link into a folder that takes no new file",
       [](Workspace& w) {
         w.make_dir("fonts"), w.write("fonts/font.ttf", "earlier font"), w.link_to("font.ttf", w.path("fonts/font.ttf"));
         std::filesystem::permissions(w.path("fonts/font.ttf"), std::filesystem::perms::all);
         std::filesystem::permissions(w.path("fonts"), read_only_folder);
       },
       {"-batch", "-ttf", "font.ttf"}, 1,
       "open font.ttf: Permission denied" + from("the finished font, -ttf") + "\n",
       [](const Workspace& w) {
         std::filesystem::permissions(w.path("fonts"), std::filesystem::perms::owner_all);
         EXPECT_EQ(read_file(w.path("fonts/font.ttf")), "earlier font");
       },
       true},
  });
}

// What is the user's is never removed: an input named like a temporary
// file, outlines named otherwise than dotkiln names them.
TEST(RunPlaces, TheUsersFilesStay_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  run_cases({
      {"an input named like the BDF font's temporary file",
       [](Workspace& w) {
         w.write("out.bdf.partial", "0x889F\t0x4E9C\n"), w.config["data"]["cp932Table"] = "out.bdf.partial";
       },
       {}, 0, ""},
      {"outlines named otherwise than dotkiln's, with their tiles",
       [](Workspace& w) {
         w.make_dir("tiles");
         for (const char* name : {"uCAFE", "ubad", "u0"}) w.write("tiles/" + std::string(name) + ".pbm", "P1\n"),
             w.write("tiles/" + std::string(name) + ".svg", "<svg/>");
       },
       {"-batch"}, 1,
       "tiles (\"pbmDir\", the tile folder) holds u0.svg, uCAFE.svg, ubad.svg, named like outlines of tiles but with "
       "no tile beside them: FontForge would import them into the font; move them, or give \"pbmDir\" a folder of its "
       "own\n"},
  });
}

// Everything the programs need is found before the first write.
TEST(RunPlaces, WhatTheProgramsNeedIsFoundFirst_NeedsPosixPrograms) {
  if (testing::on_windows) GTEST_SKIP() << "the Windows program tests check how programs are found there";
  const std::string advice = " in dotkiln.json; install the program, or give its full path there; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n";
  run_cases({
      {"the template missing", [](Workspace& w) { w.remove("template.sfd"); }, {"-batch"}, 2,
       "open template.sfd: No such file or directory" + from_key("\"data\".\"fontForgeTemplate\"") + "\n",
       expect_no_bdf},
      {"the template a folder", [](Workspace& w) { w.remove("template.sfd"), w.make_dir("template.sfd"); }, {"-batch"},
       2, "open template.sfd: not a file" + from_key("\"data\".\"fontForgeTemplate\"") + "\n", expect_no_bdf},
      {"FontForge missing", [](Workspace& w) { w.config["batch"]["fontForgeExe"] = "./no-fontforge"; }, {"-batch"}, 2,
       "cannot start ./no-fontforge: No such file or directory (\"batch\".\"fontForgeExe\"" + advice, expect_no_bdf},
      {"ttx missing", [](Workspace& w) { w.config["batch"]["ttxExe"] = "./no-ttx"; }, {"-batch"}, 2,
       "cannot start ./no-ttx: No such file or directory (\"batch\".\"ttxExe\"" + advice, expect_no_bdf},
      {"ttx not in the search path", [](Workspace& w) { w.config["batch"]["ttxExe"] = "no-such-ttx-program"; },
       {"-batch"}, 2,
       "cannot start no-such-ttx-program: No such file or directory (\"batch\".\"ttxExe\"" + advice, expect_no_bdf},
      {"a tracer that cannot be started",
       [](Workspace& w) { std::filesystem::permissions(w.path("potrace"), std::filesystem::perms::owner_read); },
       {"-batch"}, 2, "cannot start ./potrace: Permission denied (\"batch\".\"potraceExe\"" + advice, expect_no_bdf},
  });
}

// A program that ends well without writing what it must is a stop: an
// earlier run's file is never taken for this run's.
TEST(RunPlaces, AProgramThatWritesNothing_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  run_cases({
      {"FontForge, with an earlier intermediate font there",
       [](Workspace& w) { w.write("work.ttf", "earlier work font"), w.stand_in("fontforge", ""); }, {"-batch"}, 2,
       "./fontforge ended without writing the intermediate TrueType font work.ttf; run it by hand to see why\n",
       [](const Workspace& w) { EXPECT_FALSE(testing::file_exists(w.path("pcengine_12.ttf"))); }},
      {"ttx's merge", [](Workspace& w) { w.stand_in("ttx", "[ \"$1\" = -t ] && cat dump.src > \"$4\"\n"); },
       {"-batch"}, 2,
       "./ttx ended without writing the finished font pcengine_12.ttf; run it by hand to see why\n",
       [](const Workspace& w) { EXPECT_FALSE(testing::file_exists(w.path("pcengine_12.ttf"))); }},
  });
}

// A run whose outputs another run holds stops before it writes anything.
TEST(RunPlaces, OutputsInUseByAnotherRun) {
  run_cases({
      {"the BDF font", [](Workspace& w) { w.claim("out.bdf"); }, {}, 1,
       "out.bdf (\"outputBdf\", the BDF font) is in use by another dotkiln run; wait for it to end, or give this run "
       "outputs of its own\n"},
      {"the tile folder, spelt another way", [](Workspace& w) { w.claim("tiles"), w.config["pbmDir"] = "./tiles/"; },
       {}, 1,
       "./tiles/ (\"pbmDir\", the tile folder) is in use by another dotkiln run; wait for it to end, or give this "
       "run outputs of its own\n"},
  });
}

// Two runs at once on one BDF font, with cards that give two different
// fonts: each ends, and the font is the whole of one run's, never a mix.
TEST(RunPlaces, TwoRunsAtOnceNeverMixTheirOutputs) {
  Workspace w;
  w.write("dotkiln.json", w.config.dump());
  std::string inked(font12_image_size, '\0');
  for (std::size_t at = 0x30000 + 18; at < inked.size(); at += 5) inked[at] = '\x5A';
  w.write("inked.pce", inked);
  const std::vector<std::string> cards = {"card.pce", "inked.pce"};
  std::vector<std::string> alone;
  for (const std::string& card : cards) {
    ASSERT_EQ(testing::run_dotkiln_program({"-image", card}, w.dir.path()).status, 0);
    alone.push_back(read_file(w.path("out.bdf")));
  }
  ASSERT_NE(alone[0], alone[1]);
  for (int round = 0; round < 3; ++round) {
    testing::ProgramResult results[2];
    std::thread other([&] { results[1] = testing::run_dotkiln_program({"-image", cards[1]}, w.dir.path()); });
    results[0] = testing::run_dotkiln_program({"-image", cards[0]}, w.dir.path());
    other.join();
    for (const testing::ProgramResult& r : results) {
      if (r.status != 0) {
        EXPECT_NE(r.err.find("is in use by another dotkiln run"), std::string::npos) << r.err;
      }
    }
    EXPECT_TRUE(results[0].status == 0 || results[1].status == 0);
    const std::string bdf = read_file(w.path("out.bdf"));
    EXPECT_TRUE(bdf == alone[0] || bdf == alone[1]) << "round " << round;
    for (const std::string& name : testing::list_dir(w.dir.path()))
      EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
  }
}

// dotkiln's own builder: "batch"."builder" "dotkiln" builds the finished
// font, the bitmap-only font and the WOFF2 from the run's glyphs, with no
// program started, so it runs on Windows as on Linux.
void use_own_builder(Workspace& w) {
  w.config["batch"] = {{"builder", "dotkiln"}, {"fontVersion", "1.0"}, {"otb", "font.otb"}, {"woff2", "font.woff2"}};
}

// The tables of an sfnt font by tag, "head" with its flags' bit 11 and its
// checksum adjustment cleared: WOFF2 sets the bit (the font went through a
// lossless transform), which changes the checksums.
std::map<std::string, std::string> sfnt_tables(const std::string& font) {
  auto number = [&](std::size_t at, std::size_t size) {
    std::size_t value = 0;
    for (std::size_t i = 0; i < size && at + i < font.size(); ++i) value = value << 8 | static_cast<std::uint8_t>(font[at + i]);
    return value;
  };
  std::map<std::string, std::string> tables;
  const std::size_t count = number(4, 2);
  for (std::size_t i = 0; i < count && 12 + 16 * i + 16 <= font.size(); ++i) {
    const std::size_t entry = 12 + 16 * i;
    const std::size_t offset = number(entry + 8, 4), size = number(entry + 12, 4);
    if (offset > font.size() || size > font.size() - offset) return {{"", "(a table outside the font)"}};
    std::string table = font.substr(offset, size);
    if (font.compare(entry, 4, "head") == 0 && table.size() >= 20) {
      table.replace(8, 4, 4, '\0');
      table[16] = static_cast<char>(table[16] & ~0x08);
    }
    tables[font.substr(entry, 4)] = table;
  }
  return tables;
}

// The TrueType font inside a WOFF2 file.
std::string woff2_decoded(const std::string& woff2) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(woff2.data());
  std::string ttf(std::min(woff2::ComputeWOFF2FinalSize(data, woff2.size()), woff2::kDefaultMaxSize), '\0');
  woff2::WOFF2StringOut out(&ttf);
  if (!woff2::ConvertWOFF2ToTTF(data, woff2.size(), &out)) return "(not WOFF2)";
  ttf.resize(out.Size());
  return ttf;
}

// The tags of an sfnt's table directory, in order.
std::vector<std::string> table_tags(const std::string& font) {
  std::vector<std::string> tags;
  if (font.size() < 12) return tags;
  const std::size_t count = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
  for (std::size_t i = 0; i < count && 12 + 16 * i + 4 <= font.size(); ++i) tags.push_back(font.substr(12 + 16 * i, 4));
  return tags;
}

TEST(OwnBuilder, BuildsEveryFontFromTheGlyphsAndStartsNoProgram) {
  const struct {
    std::string name;
    std::function<void(Workspace&)> prepare;
    std::string ttf;  // -ttf, or none
    std::string out;  // the lines after "image_filename"
  } cases[] = {
      {"no program keys", use_own_builder, "",
       "generated pcengine_12.ttf\ngenerated font.otb\ngenerated font.woff2\n"},
      // Keys set for the programs are left alone: not checked, not started.
      {"program keys naming what is not there",
       [](Workspace& w) {
         use_own_builder(w);
         for (const char* key : {"potraceExe", "fontForgeExe", "ttxExe"}) w.config["batch"][key] = "./no-such-program";
         w.config["batch"]["ttxXml"] = "card.pce";
         w.config["batch"]["editedTtxXml"] = "no/such/folder/os2.ttx";
       },
       "", "generated pcengine_12.ttf\ngenerated font.otb\ngenerated font.woff2\n"},
      {"-ttf names the finished font", use_own_builder, "fonts.ttf",
       "generated fonts.ttf\ngenerated font.otb\ngenerated font.woff2\n"},
      {"the finished font alone",
       [](Workspace& w) { w.config["batch"] = {{"builder", "dotkiln"}}; }, "", "generated pcengine_12.ttf\n"},
      // The programs build the TrueType font; dotkiln the bitmap-only one, in between.
      {"the bitmap-only font beside the programs' build",
       [](Workspace& w) { w.config["batch"]["otb"] = "font.otb"; }, "",
       "executing ./potrace\nexecuting ./fontforge\nexecuting ./ttx\nexecuting ./ttx\ngenerated pcengine_12.ttf\n"
       "generated font.otb\n"},
      // The PCF font last, from the BDF text the run wrote, by either builder.
      {"the PCF font by dotkiln",
       [](Workspace& w) { use_own_builder(w), w.config["batch"]["pcf"] = "font.pcf"; }, "",
       "generated pcengine_12.ttf\ngenerated font.otb\ngenerated font.woff2\ngenerated font.pcf\n"},
      {"the PCF font beside the programs' build",
       [](Workspace& w) { w.config["batch"]["pcf"] = "font.pcf"; }, "",
       "executing ./potrace\nexecuting ./fontforge\nexecuting ./ttx\nexecuting ./ttx\ngenerated pcengine_12.ttf\n"
       "generated font.pcf\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (testing::on_windows && c.out.starts_with("executing")) continue;  // shell stand-ins
    Workspace w;
    w.ttf = c.ttf;
    c.prepare(w);
    w.write("dotkiln.json", w.config.dump());
    const auto before = whole_snapshot(w);
    const auto r = run_batch(w);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "batch_mode true\njson_filename dotkiln.json\nfont_type 12\nimage_filename card.pce\n" + c.out);
    const std::string ttf_name = c.ttf.empty() ? "pcengine_12.ttf" : c.ttf;
    const std::string ttf = read_file(w.path(ttf_name));
    if (c.out.starts_with("executing")) {
      EXPECT_EQ(ttf, "font");  // the ttx stand-in's
    } else {
      // A TrueType font with outlines and the strike.
      EXPECT_TRUE(ttf.starts_with(std::string("\0\1\0\0", 4)));
      const std::vector<std::string> tags = table_tags(ttf);
      for (const char* tag : {"glyf", "loca", "EBDT", "EBLC", "cmap", "name", "post"})
        EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
    }
    if (c.out.find("font.otb") != std::string::npos) {
      // The strike alone: no outlines.
      const std::vector<std::string> tags = table_tags(read_file(w.path("font.otb")));
      EXPECT_NE(std::find(tags.begin(), tags.end(), "EBDT"), tags.end());
      EXPECT_EQ(std::find(tags.begin(), tags.end(), "glyf"), tags.end());
    }
    if (c.out.find("font.woff2") != std::string::npos) {
      const std::string woff2 = read_file(w.path("font.woff2"));
      EXPECT_EQ(woff2.substr(0, 4), "wOF2");
      // WOFF2 rebuilds glyf and loca from its own encoding of the outlines
      // (alignment and point flags may differ); it holds no strike, which
      // browsers drop; every other table comes back as it was.
      std::map<std::string, std::string> decoded = sfnt_tables(woff2_decoded(woff2));
      std::map<std::string, std::string> built = sfnt_tables(ttf);
      for (const char* rebuilt : {"glyf", "loca"}) {
        EXPECT_TRUE(decoded.erase(rebuilt) == 1 && built.erase(rebuilt) == 1) << rebuilt;
      }
      for (const char* dropped : {"EBDT", "EBLC"}) {
        EXPECT_EQ(decoded.count(dropped), 0U) << dropped;
        EXPECT_EQ(built.erase(dropped), 1U) << dropped;
      }
      EXPECT_EQ(decoded, built);
      EXPECT_FALSE(built.empty());
    }
    if (c.out.find("font.pcf") != std::string::npos) {
      const std::string pcf = read_file(w.path("font.pcf"));
      EXPECT_TRUE(pcf.starts_with("\1fcp"));
      EXPECT_EQ(pcf, pcf_of_bdf(read_file(w.path("out.bdf"))));
    }
    // Nothing made but the fonts, the BDF font, its tiles and the script:
    // no program ran, nothing is left beside a font.
    for (const auto& [name, content] : whole_snapshot(w)) {
      const bool made = name == ttf_name || name == "font.otb" || name == "font.woff2" || name == "font.pcf" ||
                        name == "out.bdf" ||
                        name == "font.pe" || name == "tiles/" || name.starts_with("tiles/u");
      const bool by_programs = c.out.starts_with("executing") &&
                               (name == "work.ttf" || name == "os2.ttx" || name == "os2_edited.ttx");
      if (!made && !by_programs && !before.contains(name)) ADD_FAILURE() << "created " << name;
    }
  }
}

TEST(OwnBuilder, TwoRunsGiveTheSameBytes) {
  Workspace w;
  use_own_builder(w);
  w.write("dotkiln.json", w.config.dump());
  std::vector<std::string> fonts[2];
  for (auto& run : fonts) {
    ASSERT_EQ(run_batch(w).status, 0);
    for (const char* name : {"pcengine_12.ttf", "font.otb", "font.woff2"}) run.push_back(read_file(w.path(name)));
  }
  EXPECT_EQ(fonts[0], fonts[1]);
}

// Each stop comes before anything is written: no BDF font, no font.
TEST(OwnBuilder, BadSettingsStopBeforeAnythingIsWritten) {
  auto nothing_written = [](const Workspace& w) {
    expect_no_bdf(w);
    // font.otb is what some cases make it: a folder, a device.
    for (const char* name : {"pcengine_12.ttf", "font.woff2"}) EXPECT_FALSE(testing::file_exists(w.path(name))) << name;
  };
  auto own_with_otb = [](const std::string& otb) {
    return [otb](Workspace& w) { use_own_builder(w), w.config["batch"]["otb"] = otb; };
  };
  std::vector<FaultCase> cases = {
      {"an unknown builder", [](Workspace& w) { w.config["batch"]["builder"] = "fontforge"; }, {"-batch"}, 2,
       "dotkiln.json: \"batch\".\"builder\" is \"fontforge\": use \"tools\" (the programs build the finished font) or "
       "\"dotkiln\" (dotkiln builds it itself)\n",
       nothing_written},
      // The configuration is wrong whether or not this run builds a font.
      {"an unknown builder without -batch", [](Workspace& w) { w.config["batch"]["builder"] = "Dotkiln"; }, {}, 2,
       "dotkiln.json: \"batch\".\"builder\" is \"Dotkiln\": use \"tools\" (the programs build the finished font) or "
       "\"dotkiln\" (dotkiln builds it itself)\n",
       nothing_written},
      {"otb naming the image", own_with_otb("card.pce"), {"-batch"}, 1,
       clash("card.pce (\"batch\".\"otb\", the bitmap-only OpenType font)", "the bitmap-only OpenType font",
             "card.pce (-image, the System Card image)", "the System Card image"),
       nothing_written},
      {"otb naming the configuration", own_with_otb("dotkiln.json"), {"-batch"}, 1,
       clash("dotkiln.json (\"batch\".\"otb\", the bitmap-only OpenType font)", "the bitmap-only OpenType font",
             "dotkiln.json (-config, the configuration file)", "the configuration file"),
       nothing_written},
      {"otb naming the finished font", own_with_otb("pcengine_12.ttf"), {"-batch"}, 1,
       clash("pcengine_12.ttf (-ttf, the finished font)", "the finished font",
             "pcengine_12.ttf (\"batch\".\"otb\", the bitmap-only OpenType font)", "the bitmap-only OpenType font"),
       nothing_written},
      {"otb in a folder that does not exist", own_with_otb(path_join("fonts", "font.otb")), {"-batch"}, 1,
       path_join("fonts", "font.otb") + " (\"batch\".\"otb\", the bitmap-only OpenType font): its folder does not "
       "exist; create it, or name a file in a folder that does\n",
       nothing_written},
      {"otb a directory", [](Workspace& w) { use_own_builder(w), w.make_dir("font.otb"); }, {"-batch"}, 2,
       "open font.otb: Is a directory" + from_key("\"batch\".\"otb\"") + "\n", nothing_written},
  };
  if (may_make_devices()) {
    cases.push_back({"otb a device", [](Workspace& w) { use_own_builder(w), w.null_device("font.otb"); }, {"-batch"}, 1,
                     "font.otb (\"batch\".\"otb\", the bitmap-only OpenType font) is a device, not a file: the "
                     "bitmap-only OpenType font is made beside its place and renamed there, which would replace the "
                     "device; name a file\n",
                     nothing_written});
  }
  run_cases(cases);
}

}  // namespace
}  // namespace dotkiln
