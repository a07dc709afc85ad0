// dotkiln.exe as a Windows user meets it: batch mode with stand-ins for
// potrace, FontForge and ttx that record how they were called, and file names
// that Windows command lines and code pages get wrong.
#include <gtest/gtest.h>

#include <regex>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "harness.hpp"

namespace windows_test {
namespace {

const std::filesystem::path dotkiln_exe = build_path(DOTKILN_EXE);
const std::filesystem::path stand_in_folder = build_path(DOTKILN_STAND_INS);

// What Windows says of a file that is not there.
const std::string not_found = system_message(2);  // ERROR_FILE_NOT_FOUND

// What the configuration names, UTF-8 as the JSON file holds it. The inputs
// (table.txt, header12.bdf, ank6x12.bdf, card.pce) lie in the working folder.
struct Settings {
  std::string pbm_dir = "pbm";
  std::string script = "createttf.pe";
  std::string work_ttf = "work.ttf";
  std::string ttx_xml = "os2.ttx";
  std::string edited_ttx_xml = "os2_edited.ttx";
  std::string potrace = "potrace";
  std::string fontforge = "fontforge";
  std::string ttx = "ttx";
  std::string font_version = "1.0";
};

// A tab and a form feed as JSON escapes, as "C:\tools\fontforge.exe" typed
// with single backslashes gives them.
std::string json_string(const std::string& text) {
  std::string quoted = "\"";
  for (char character : text) {
    if (character == '\t') {
      quoted += "\\t";
      continue;
    }
    if (character == '\f') {
      quoted += "\\f";
      continue;
    }
    if (character == '"' || character == '\\') quoted += '\\';
    quoted += character;
  }
  return quoted + "\"";
}

std::string config_json(const Settings& settings) {
  return "{\"outputBdf\": \"out.bdf\", \"fontForgeScript\": " + json_string(settings.script) +
         ", \"fontForgeProject\": \"project.sfd\", \"workTtf\": " + json_string(settings.work_ttf) +
         ", \"pbmDir\": " + json_string(settings.pbm_dir) +
         ",\n \"data\": {\"cp932Table\": \"table.txt\", \"bdfHeader12\": \"header12.bdf\", "
         "\"bdfFont6x12\": \"ank6x12.bdf\", \"fontForgeTemplate\": \"template.sfd\"},\n \"batch\": {\"potraceExe\": " +
         json_string(settings.potrace) + ", \"fontForgeExe\": " + json_string(settings.fontforge) +
         ", \"ttxExe\": " + json_string(settings.ttx) + ", \"ttxXml\": " + json_string(settings.ttx_xml) +
         ", \"editedTtxXml\": " + json_string(settings.edited_ttx_xml) +
         ", \"fontVersion\": " + json_string(settings.font_version) + "}}\n";
}

// Font type 12 with one ANK glyph ('A', tile u0041.pbm) and an image of blank
// glyph records; the table's one pair is no kanji's, so every kanji lands in
// tile u0000.pbm.
void write_inputs(const std::filesystem::path& folder, const Settings& settings,
                  const std::string& table = "0x20\t0x20\n") {
  std::filesystem::create_directories(folder);
  write_file(folder / "dotkiln.json", config_json(settings));
  write_file(folder / "table.txt", table);
  write_file(folder / "header12.bdf", "STARTFONT 2.1\nCHARS 3420\n");
  write_file(folder / "ank6x12.bdf",
             "STARTFONT 2.1\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 6 12 0 -2\nBITMAP\n"
             "00\n30\n48\n84\n84\nFC\n84\n84\n84\n00\n00\n00\nENDCHAR\nENDFONT\n");
  write_file(folder / "card.pce", std::string(0x30000 + 3418 * 18, '\0'));
  write_file(folder / "template.sfd", "SplineFontDB: 3.0\n");
}

void copy_stand_ins(const std::filesystem::path& folder,
                    const std::vector<std::string>& names = {"potrace.exe", "fontforge.exe", "ttx.exe"}) {
  std::filesystem::create_directories(folder);
  for (const std::string& name : names) {
    const std::string source = name.substr(0, name.find('.')) + ".exe";
    std::filesystem::copy_file(stand_in_folder / source, folder / path_of(name),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// One call as the stand-in logs it.
std::string call(const std::string& name, const std::vector<std::string>& args) {
  std::string record = name + "\n";
  for (const std::string& argument : args) record += "<" + argument + ">\n";
  return record;
}

std::vector<std::string> trace_args(const std::vector<std::string>& tiles) {
  std::vector<std::string> args = {"-s", "-z", "black", "-a", "-1"};
  args.insert(args.end(), tiles.begin(), tiles.end());
  return args;
}

std::string all_calls(const Settings& settings, const std::string& tile_prefix, const std::string& ttf) {
  return call("potrace", trace_args({tile_prefix + "u0000.pbm", tile_prefix + "u0041.pbm"})) +
         call("fontforge", {"-script", settings.script, settings.font_version}) +
         call("ttx", {"-t", "OS/2", "-o", settings.ttx_xml, settings.work_ttf}) +
         call("ttx", {"-m", settings.work_ttf, "-o", ttf + ".dotkiln-XXXXXX.partial.ttf", settings.edited_ttx_xml});
}

const std::string console_head = "batch_mode true\njson_filename dotkiln.json\nfont_type 12\nimage_filename card.pce\n";

std::string all_console_lines(const Settings& settings, const std::string& ttf) {
  return console_head + "executing " + settings.potrace + "\nexecuting " + settings.fontforge + "\nexecuting " +
         settings.ttx + "\nexecuting " + settings.ttx + "\ngenerated " + ttf + "\n";
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct Call {
  std::string name;
  std::vector<std::string> args;
};

std::vector<Call> calls_in(const std::string& log) {
  std::vector<Call> calls;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = log.find('\n', start);
    const std::string line = log.substr(start, end - start);
    start = end == std::string::npos ? log.size() : end + 1;
    if (!calls.empty() && line.size() >= 2 && line.front() == '<' && line.back() == '>')
      calls.back().args.push_back(line.substr(1, line.size() - 2));
    else
      calls.push_back({line, {}});
  }
  return calls;
}

class BatchRun : public ::testing::Test {
 protected:
  // Runs dotkiln.exe -batch in `folder`; the stand-ins log to the scratch folder.
  ProgramRun run_batch(const std::filesystem::path& folder, std::vector<std::string> extra_args = {},
                       std::vector<std::pair<std::string, std::string>> changes = {}) {
    std::vector<std::string> args = {"-batch", "-image", "card.pce"};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    changes.emplace_back("DOTKILN_STAND_IN_LOG", text_of(log));
    changes.emplace_back("DOTKILN_STAND_IN_LENGTHS", text_of(lengths));
    return run_program(dotkiln_exe, args, folder, {changes});
  }

  // The calls as logged, the tracer's as one: its calls run at once, each
  // with the options and a share of the tiles, in any order.
  std::string calls() const {
    const std::vector<Call> logged = calls_in(read_file(log));
    std::string merged;
    std::vector<std::string> tiles;
    std::size_t index = 0;
    for (; index < logged.size() && logged[index].name == "potrace"; ++index) {
      const std::vector<std::string>& args = logged[index].args;
      EXPECT_GE(args.size(), 5u);
      if (args.size() < 5) continue;
      EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 5), trace_args({}));
      tiles.insert(tiles.end(), args.begin() + 5, args.end());
    }
    std::sort(tiles.begin(), tiles.end());
    if (index > 0) merged += call("potrace", trace_args(tiles));
    for (; index < logged.size(); ++index) merged += call(logged[index].name, logged[index].args);
    // The random part of a temporary file's name.
    return std::regex_replace(merged, std::regex("\\.dotkiln-[a-z0-9]{6}\\.partial"), ".dotkiln-XXXXXX.partial");
  }

  ScratchFolder scratch;
  std::filesystem::path log = scratch / "calls.log";
  std::filesystem::path lengths = scratch / "lengths.log";
};

// Each case's folder names and values go through the configuration, the
// command lines of the three programs and back into files. "{dir}" stands for
// the case's working folder, "{bin}" for the stand-ins' folder.
TEST_F(BatchRun, ArgumentsArriveExactlyAsConfigured) {
  const struct {
    std::string folder;
    std::string bin;
    Settings settings;
    std::vector<std::string> extra_args;
    std::string tile_prefix;  // the tile folder as joined into the tile paths
    std::string ttf;
  } cases[] = {
      {"with blanks",
       "program files (x86)",
       {"tile dir/pbm", "script dir\\create ttf.pe", "work dir\\work.ttf", "os2 dump.ttx", "os2 edited.ttx",
        "{bin}\\potrace.exe", "{bin}\\fontforge.exe", "{bin}\\ttx.exe", "1.0 \"beta\""},
       {},
       "tile dir\\pbm\\",
       "pcengine_12.ttf"},
      {"%PATH% 100%",
       "%PATH%",
       {"%PATH%", "%TEMP%.pe", "%OS%.ttf", "%TEMP%.ttx", "100%.ttx", "{bin}\\potrace.exe", "{bin}\\fontforge.exe",
        "{bin}\\ttx.exe", "1.0\\"},
       {"-ttf", "%USERNAME%.ttf"},
       "%PATH%\\",
       "%USERNAME%.ttf"},
      {"日本語　フォント",
       "ツール　箱",
       {"タイル　一/pbm", "スクリプト.pe", "作業　フォント.ttf", "表 OS2.ttx", "表 OS2 編集.ttx", "{bin}\\potrace.exe",
        "{bin}/fontforge.exe", "{bin}\\ttx.exe", "a\\\"b c\\\\"},
       {"-ttf=出力 フォント.ttf"},
       "タイル　一\\pbm\\",
       "出力 フォント.ttf"},
      {"absolute 絶対",
       "bin",
       {"{dir}\\タイル", "{dir}\\create.pe", "{dir}\\work.ttf", "{dir}\\os2.ttx", "{dir}\\os2 edited.ttx",
        "{bin}\\potrace.exe", "{bin}\\fontforge.exe", "{bin}\\ttx.exe", ""},
       {"-ttf", "{dir}\\final.ttf"},
       "{dir}\\タイル\\",
       "{dir}\\final.ttf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::filesystem::path folder = scratch / c.folder;
    const std::filesystem::path bin = scratch / c.bin;
    auto fill = [&](const std::string& text) {
      return replace_all(replace_all(text, "{dir}", text_of(folder)), "{bin}", text_of(bin));
    };
    Settings settings = c.settings;
    for (std::string* value : {&settings.pbm_dir, &settings.script, &settings.work_ttf, &settings.ttx_xml,
                               &settings.edited_ttx_xml, &settings.potrace, &settings.fontforge, &settings.ttx})
      *value = fill(*value);
    std::vector<std::string> extra_args;
    for (const std::string& argument : c.extra_args) extra_args.push_back(fill(argument));
    // dotkiln makes only the tile folder; the others must be there.
    for (const std::string* output : {&settings.script, &settings.work_ttf, &settings.ttx_xml})
      std::filesystem::create_directories((folder / path_of(*output)).parent_path());
    write_inputs(folder, settings);
    copy_stand_ins(bin);
    std::filesystem::remove(log);

    const ProgramRun run = run_batch(folder, extra_args);

    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, all_console_lines(settings, fill(c.ttf)));
    EXPECT_EQ(calls(), all_calls(settings, fill(c.tile_prefix), fill(c.ttf)));
    EXPECT_EQ(folder_entries(folder / path_of(settings.pbm_dir)), (std::vector<std::string>{"u0000.pbm", "u0041.pbm"}));
    EXPECT_NE(read_file(folder / path_of(settings.script)), "");
    EXPECT_EQ(read_file(folder / path_of(settings.edited_ttx_xml)), "    <xAvgCharWidth value=\"1024\"/>\n");
  }
}

// Bare names through PATH and PATHEXT, and names with a folder part, relative
// to the working folder.
TEST_F(BatchRun, ProgramsAreFound) {
  const struct {
    std::string name;
    Settings settings;
    bool path_has_stand_ins;
  } cases[] = {
      {"through PATH", {.potrace = "potrace", .fontforge = "fontforge.exe", .ttx = "TTX"}, true},
      {"in named folders",
       {.potrace = ".\\potrace.exe", .fontforge = "tools\\fontforge", .ttx = "tools/ttx.exe"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = scratch / c.name;
    write_inputs(folder, c.settings);
    if (!c.path_has_stand_ins) {
      copy_stand_ins(folder, {"potrace.exe"});
      copy_stand_ins(folder / "tools");
    }
    const std::filesystem::path search_folder = scratch / "search path　dir";
    copy_stand_ins(search_folder);
    // An entry that does not exist, the stand-ins' folder quoted, then the usual ones.
    const std::string path =
        text_of(scratch / "nothing here") + ";\"" + text_of(search_folder) + "\";" + environment_value("PATH");
    std::filesystem::remove(log);

    const ProgramRun run = run_batch(folder, {}, {{"PATH", c.path_has_stand_ins ? path : environment_value("PATH")}});

    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, all_console_lines(c.settings, "pcengine_12.ttf"));
    EXPECT_EQ(calls(), all_calls(c.settings, "pbm\\", "pcengine_12.ttf"));
  }
}

// A step that cannot start or that fails ends the run with exit status 2
// after its "executing" line; later programs do not run. "{bin}" stands for
// the stand-ins' folder; the batch files would log a call if they ran.
TEST_F(BatchRun, FailedStepsStopTheRun) {
  const std::string batch_file = "@echo batch>> \"%DOTKILN_STAND_IN_LOG%\"\r\n";
  const struct {
    std::string name;
    Settings settings;
    std::vector<std::pair<std::string, std::string>> files;  // made in the working folder
    std::string path_addition;                               // a folder put first in PATH
    std::vector<std::pair<std::string, std::string>> environment;
    std::string out;  // after the head lines
    std::string err;
    std::string calls;
  } cases[] = {
      {"tracer not found",
       {.potrace = "potrace"},
       {},
       "",
       {},
       "",
       "cannot start potrace: " + not_found + " (\"batch\".\"potraceExe\" in dotkiln.json; install the program, or give its full path there; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n",
       ""},
      {"tracer in a missing folder",
       {.potrace = "C:\\no such folder\\potrace.exe"},
       {},
       "",
       {},
       "",
       "cannot start C:\\no such folder\\potrace.exe: " + not_found + " "
       "(\"batch\".\"potraceExe\" in dotkiln.json; install the program, or give its full path there; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n",
       ""},
      {"tracer only in the current folder",
       {.potrace = "potrace"},
       {{"potrace.exe", "{stand-in}"}},
       "",
       {},
       "",
       // Said as the configuration writes it.
       "cannot start potrace: " + not_found + " (the current folder is not searched; to use the one there, "
       "write \".\\\\potrace.exe\") (\"batch\".\"potraceExe\" in dotkiln.json; install the program, or give its full path there; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n",
       ""},
      {"batch file",
       {.potrace = "tools\\potrace.bat"},
       {{"tools\\potrace.bat", batch_file}},
       "",
       {},
       "",
       "cannot start tools\\potrace.bat: it is a batch file, which Windows runs through cmd.exe; name the program "
       "itself (\"batch\".\"potraceExe\" in dotkiln.json; install the program, or give its full path there; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n",
       ""},
      {"command file through PATH",
       {.potrace = "potrace"},
       {{"path\\potrace.cmd", batch_file}},
       "path",
       {},
       "",
       "cannot start potrace: it is a batch file, which Windows runs through cmd.exe; name the program itself "
       "(\"batch\".\"potraceExe\" in dotkiln.json; install the program, or give its full path there; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n",
       ""},
      // A batch file in the current folder is never suggested: it would be refused.
      {"only a batch file in the current folder",
       {.potrace = "potrace"},
       {{"potrace.bat", batch_file}},
       "",
       {},
       "",
       "cannot start potrace: " + not_found + " (\"batch\".\"potraceExe\" in dotkiln.json; install the program, or give its full path there; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n",
       ""},
      // "C:\tools\fontforge.exe" in JSON holds a tab and a form feed.
      {"FontForge named with single backslashes",
       {.potrace = "{bin}\\potrace.exe", .fontforge = "C:\tools\fontforge.exe"},
       {},
       "",
       {},
       "",
       "cannot start C:\\tools\\fontforge.exe: " + not_found +
           " (\"batch\".\"fontForgeExe\" in dotkiln.json; the path holds a tab (\\t) and a form feed (\\f): a "
           "backslash in JSON begins an escape; write each one as \\\\, or use /; install the program, or give its "
           "full path there; or set \"batch\".\"builder\" to \"dotkiln\" there, whose builder needs no program)\n",
       ""},
      // A crash leaves an NTSTATUS value: shown in hexadecimal with its name.
      {"FontForge crashes",
       {.potrace = "{bin}\\potrace.exe", .fontforge = "{bin}\\fontforge.exe", .ttx = "{bin}\\ttx.exe"},
       {},
       "",
       {{"DOTKILN_STAND_IN_EXIT_FONTFORGE", "0xC0000005"}},
       "executing {bin}\\potrace.exe\nexecuting {bin}\\fontforge.exe\n",
       "{bin}\\fontforge.exe ended with exit status 0xC0000005 (access violation); the last lines it wrote:\n"
       "  fontforge output\n  fontforge message\n",
       call("potrace", trace_args({"pbm\\u0000.pbm", "pbm\\u0041.pbm"})) +
           call("fontforge", {"-script", "createttf.pe", "1.0"})},
      {"FontForge fails",
       {.potrace = "{bin}\\potrace.exe", .fontforge = "{bin}\\fontforge.exe", .ttx = "{bin}\\ttx.exe"},
       {},
       "",
       {{"DOTKILN_STAND_IN_EXIT_FONTFORGE", "3"}},
       "executing {bin}\\potrace.exe\nexecuting {bin}\\fontforge.exe\n",
       "{bin}\\fontforge.exe ended with exit status 3; the last lines it wrote:\n  fontforge output\n"
       "  fontforge message\n",
       call("potrace", trace_args({"pbm\\u0000.pbm", "pbm\\u0041.pbm"})) +
           call("fontforge", {"-script", "createttf.pe", "1.0"})},
  };
  const std::filesystem::path bin = scratch / "stand-ins";
  copy_stand_ins(bin);
  auto fill = [&](const std::string& text) { return replace_all(text, "{bin}", text_of(bin)); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = scratch / c.name;
    Settings settings = c.settings;
    settings.potrace = fill(settings.potrace);
    settings.fontforge = fill(settings.fontforge);
    settings.ttx = fill(settings.ttx);
    write_inputs(folder, settings);
    for (const auto& [name, content] : c.files) {
      std::filesystem::create_directories((folder / path_of(name)).parent_path());
      if (content == "{stand-in}")
        copy_stand_ins(folder, {name});
      else
        write_file(folder / path_of(name), content);
    }
    std::vector<std::pair<std::string, std::string>> changes = c.environment;
    if (!c.path_addition.empty())
      changes.emplace_back("PATH", text_of(folder / c.path_addition) + ";" + environment_value("PATH"));
    std::filesystem::remove(log);

    const ProgramRun run = run_batch(folder, {}, changes);

    EXPECT_EQ(run.status, 2u);
    EXPECT_EQ(run.out, console_head + fill(c.out));
    EXPECT_EQ(run.err, fill(c.err));
    EXPECT_EQ(calls(), c.calls);
  }
}

// A program that is not set is found before anything is written or started.
TEST_F(BatchRun, UnsetProgramStopsBeforeAnything) {
  Settings settings;
  settings.potrace = "potrace";
  settings.fontforge = "";
  const std::filesystem::path folder = scratch / "unset";
  write_inputs(folder, settings);
  std::filesystem::remove(log);
  const ProgramRun run = run_batch(folder, {}, {});
  EXPECT_EQ(run.status, 2u);
  EXPECT_EQ(run.out, "batch_mode true\njson_filename dotkiln.json\nfont_type 12\n");
  EXPECT_EQ(run.err, "dotkiln.json: \"batch\".\"fontForgeExe\" (FontForge) is not set\n");
  EXPECT_EQ(calls(), "");
  EXPECT_FALSE(std::filesystem::exists(folder / "out.bdf"));
}

// More tiles under a longer folder name than one command line holds: the
// tracer is called several times, each time within the limit, and gets every
// tile once, in order.
TEST_F(BatchRun, LongTileListIsSplitOverSeveralCalls) {
  // 900 level-1 kanji (JIS rows 0x30 on) under code points from U+4E00, so
  // that each gets a tile of its own.
  std::string table;
  for (int index = 0; index < 900; ++index) {
    const int row = 0x30 + index / 94;
    const int cell = 0x21 + index % 94;
    const int lead = (row + 1) / 2 + 0x70;
    const int trail = cell + (row % 2 == 1 ? (cell >= 0x60 ? 0x20 : 0x1F) : 0x7E);
    char line[40];
    std::snprintf(line, sizeof line, "0x%02X%02X\t0x%04X\n", lead, trail, 0x4E00 + index);
    table += line;
  }
  std::string long_name = "tiles\\tile folder";
  while (long_name.size() < 150) long_name += " with a long name";
  const std::filesystem::path folder = scratch / "long";
  const std::filesystem::path bin = scratch / "bin";
  copy_stand_ins(bin);
  Settings settings{.pbm_dir = long_name,
                    .potrace = text_of(bin / "potrace.exe"),
                    .fontforge = text_of(bin / "fontforge.exe"),
                    .ttx = text_of(bin / "ttx.exe")};
  write_inputs(folder, settings, table);

  const ProgramRun run = run_batch(folder);

  ASSERT_EQ(run.status, 0u) << run.err;
  std::vector<std::string> expected_tiles;
  for (const std::string& name : folder_entries(folder / path_of(long_name)))
    if (name.ends_with(".pbm")) expected_tiles.push_back(long_name + "\\" + name);
  ASSERT_EQ(expected_tiles.size(), 902u);  // the kanji, u0000 for the rest, and 'A'

  const std::vector<Call> calls = calls_in(read_file(log));
  std::vector<std::size_t> command_line_lengths;
  std::istringstream length_lines(read_file(lengths));
  for (std::size_t length = 0; length_lines >> length;) command_line_lengths.push_back(length);
  ASSERT_EQ(command_line_lengths.size(), calls.size());
  // With its terminating null, no command line is over 32,767 units.
  for (std::size_t length : command_line_lengths) EXPECT_LT(length, 32767u);
  // The tracer's calls run at once: each has its tiles in order, and together
  // they have every tile once.
  std::vector<std::string> traced;
  std::size_t tracer_calls = 0;
  for (std::size_t index = 0; index < calls.size() && calls[index].name == "potrace"; ++index) {
    ++tracer_calls;
    const std::vector<std::string>& args = calls[index].args;
    ASSERT_GT(args.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 5), trace_args({}));
    EXPECT_TRUE(std::is_sorted(args.begin() + 5, args.end()));
    traced.insert(traced.end(), args.begin() + 5, args.end());
  }
  EXPECT_GT(tracer_calls, 1u);
  std::sort(traced.begin(), traced.end());
  EXPECT_EQ(traced, expected_tiles);
  ASSERT_EQ(calls.size(), tracer_calls + 3);
  EXPECT_EQ(calls[tracer_calls].name, "fontforge");
}

// UTF-16 arguments reach the program as UTF-8: in the console lines, the
// files it opens and its messages. A wildcard is not expanded.
// A run stopped while its tracer runs: by Ctrl+C, which it turns into the
// interrupted stop (status 130, the tracer ended, its log gone, the earlier
// font kept), and killed outright, when the job object ends the tracer.
// Wine delivers Ctrl+C to a program on a console the test attaches to;
// closing a console it cannot show.
TEST_F(BatchRun, StoppedRunsEndTheirPrograms) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed outright" : "Ctrl+C");
    const std::filesystem::path folder = scratch / (killed ? "killed" : "ctrl c");
    const std::filesystem::path temporary = scratch / (killed ? "killed temp" : "ctrl c temp");
    const std::filesystem::path waiting = scratch / (killed ? "killed.pid" : "ctrl c.pid");
    const Settings settings{.potrace = text_of(folder / "potrace.exe"),
                            .fontforge = text_of(folder / "fontforge.exe"),
                            .ttx = text_of(folder / "ttx.exe")};
    write_inputs(folder, settings);
    copy_stand_ins(folder);
    std::filesystem::create_directories(temporary);
    write_file(folder / "pcengine_12.ttf", "earlier font");

    StartedProgram run(dotkiln_exe, {"-batch", "-image", "card.pce"}, folder,
                       {{{"DOTKILN_STAND_IN_WAIT_POTRACE", text_of(waiting)},
                         {"TMP", text_of(temporary)},
                         {"TEMP", text_of(temporary)}}},
                       true);
    // Every tracer call runs (one a processor, two tiles) before the stop,
    // so none is still being started when the run goes.
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const std::size_t calls = std::min<std::size_t>(2, std::max<DWORD>(1, system.dwNumberOfProcessors));
    std::vector<unsigned long> tracers;
    for (int tries = 0; tries < 2000 && tracers.size() < calls; ++tries) {
      tracers.clear();
      std::istringstream lines(read_file(waiting));
      for (std::string line; std::getline(lines, line);) tracers.push_back(std::strtoul(line.c_str(), nullptr, 10));
      if (tracers.size() < calls) Sleep(10);
    }
    // Whatever happens below, no tracer outlives the test.
    struct EndTracers {
      const std::vector<unsigned long>& ids;
      ~EndTracers() {
        for (const unsigned long id : ids) {
          if (const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, id)) {
            TerminateProcess(process, 1);
            CloseHandle(process);
          }
        }
      }
    } end_tracers{tracers};
    ASSERT_EQ(tracers.size(), calls) << "the tracer calls did not all start";
    if (killed) {
      TerminateProcess(run.process(), 9);
    } else {
      // The test takes no Ctrl+C itself while it sends one to everything on the run's console.
      FreeConsole();
      ASSERT_TRUE(AttachConsole(run.id())) << GetLastError();
      SetConsoleCtrlHandler(nullptr, TRUE);
      const bool sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
      const DWORD error = GetLastError();
      FreeConsole();
      SetConsoleCtrlHandler(nullptr, FALSE);
      ASSERT_TRUE(sent) << error;
    }
    ProgramRun ended;
    ASSERT_TRUE(run.wait(20000, ended)) << "the run did not end";
    for (const unsigned long id : tracers) EXPECT_TRUE(process_ended(id, 10000)) << "a tracer still runs";
    EXPECT_EQ(read_file(folder / "pcengine_12.ttf"), "earlier font");
    if (killed) {
      EXPECT_EQ(ended.status, 9u);
      continue;
    }
    EXPECT_EQ(ended.status, 130u);
    EXPECT_EQ(ended.err, "interrupted; outputs this run had not completed are as they were\n");
    EXPECT_EQ(folder_entries(temporary), std::vector<std::string>{});
  }
}

TEST(CommandLine, ArgumentsArriveAsTyped) {
  const struct {
    std::vector<std::string> args;
    unsigned long status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"-config", "設定　ファイル.json", "-image", "カード 日本.pce"},
       0,
       "json_filename 設定　ファイル.json\nfont_type 12\nimage_filename カード 日本.pce\n"
       "wrote the BDF font out.bdf, its tiles in pbm and the FontForge script createttf.pe\n",
       ""},
      {{"-config=設定　ファイル.json", "-image=無い　カード.pce"},
       1,
       "json_filename 設定　ファイル.json\nfont_type 12\nimage_filename 無い　カード.pce\n",
       "open 無い　カード.pce: " + not_found + " (the System Card image, -image; relative paths are taken "
       "from the working directory {dir})\n"},
      {{"-config", "設定　ファイル.json", "-image", "カ*.pce"},
       1,
       "json_filename 設定　ファイル.json\nfont_type 12\nimage_filename カ*.pce\n",
       "open カ*.pce: " + system_message(123) + " (the System Card image, -image; relative paths are taken "
       "from the working directory {dir})\n"},
  };
  ScratchFolder scratch;
  const std::filesystem::path folder = scratch / "日本語";
  write_inputs(folder, {});
  std::filesystem::rename(folder / "dotkiln.json", folder / path_of("設定　ファイル.json"));
  std::filesystem::rename(folder / "card.pce", folder / path_of("カード 日本.pce"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::filesystem::remove(folder / "out.bdf");
    const ProgramRun run = run_program(dotkiln_exe, c.args, folder);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    // The working folder's name, Japanese too, reaches the message as it is.
    EXPECT_EQ(run.err, replace_all(c.err, "{dir}", text_of(folder)));
    if (c.status == 0) {
      EXPECT_TRUE(read_file(folder / "out.bdf").ends_with("ENDFONT\n"));
    }
  }
}

// Enter, typed into the console of the started program.
bool type_enter(StartedProgram& run) {
  FreeConsole();
  if (!AttachConsole(run.id())) return false;
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  INPUT_RECORD keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    keys[i].EventType = KEY_EVENT;
    keys[i].Event.KeyEvent.bKeyDown = i == 0;
    keys[i].Event.KeyEvent.wRepeatCount = 1;
    keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  const bool typed = input != INVALID_HANDLE_VALUE && WriteConsoleInputW(input, keys, 2, &written);
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  FreeConsole();
  return typed;
}

// A card dropped on dotkiln.exe opens a console window of its own, which
// would close with the run: there it waits for Enter, after an error too.
// From a console it shares with the program that started it, it does not wait.
TEST(ConsoleWindow, WaitsForEnterOnlyInAWindowOfItsOwn_NeedsDisplay) {
  // Wine gives a new console input only where it can open its window.
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    GTEST_SKIP() << "a console window of its own needs a display under Wine (run under xvfb-run)";
  const ScratchFolder scratch;
  write_file(scratch / "card.pce", std::string(1000, '\0'));
  const std::string error =
      "card.pce is not a System Card image: it holds 1000 bytes. A System Card image is the 256 KiB dump of the card "
      "(262144 bytes, or 262656 with a copier header): give that file\n";
  {
    SCOPED_TRACE("a console shared with the test");
    StartedProgram run(dotkiln_exe, {"card.pce"}, scratch.path());
    ProgramRun ended;
    ASSERT_TRUE(run.wait(20000, ended)) << "it waited";
    EXPECT_EQ(ended.status, 1u);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err, error);
  }
  {
    SCOPED_TRACE("a console window of its own");
    StartedProgram run(dotkiln_exe, {"card.pce"}, scratch.path(), {}, true);
    ProgramRun ended;
    ASSERT_FALSE(run.wait(5000, ended)) << "it did not wait: " << ended.out << ended.err;
    ASSERT_TRUE(type_enter(run)) << GetLastError();
    ASSERT_TRUE(run.wait(20000, ended)) << "Enter did not end it";
    EXPECT_EQ(ended.status, 1u);
    EXPECT_EQ(ended.out, "Press Enter to close this window.\n");
    EXPECT_EQ(ended.err, error);
  }
  EXPECT_EQ(folder_entries(scratch.path()), std::vector<std::string>{"card.pce"});
}

// A card named with forward slashes: every line shows the folder as Windows
// writes it, the last one too.
TEST(CardModeLines, NameTheFontsFolderWithTheSystemsSeparators) {
  const ScratchFolder scratch;
  std::filesystem::create_directories(scratch / "cards");
  // A blank card: the size of one, and its first kanji blank.
  write_file(scratch / "cards" / "card.pce", std::string(256 * 1024, '\0'));
  const ProgramRun run = run_program(dotkiln_exe, {"cards/card.pce"}, scratch.path());
  ASSERT_EQ(run.status, 0u) << run.err;
  std::istringstream lines(run.out);
  std::vector<std::string> shown;
  for (std::string line; std::getline(lines, line);) shown.push_back(line);
  // Five files a type and the card's fontconfig file, then the folder.
  ASSERT_EQ(shown.size(), 22u) << run.out;
  for (std::size_t i = 0; i + 1 < shown.size(); ++i)
    EXPECT_TRUE(shown[i].starts_with("generated cards\\card-fonts\\")) << shown[i];
  EXPECT_EQ(shown.back(), "the fonts are in cards\\card-fonts");
}

// Dropped on dotkiln.exe or double-clicked, anything but one card (a folder,
// two files, nothing) gets the one thing to do there, not the usage text.
TEST(ConsoleWindow, AnythingButOneCardGetsTheDropWords_NeedsDisplay) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    GTEST_SKIP() << "a console window of its own needs a display under Wine (run under xvfb-run)";
  const ScratchFolder scratch;
  write_file(scratch / "a.pce", std::string(1000, '\0'));
  write_file(scratch / "b.pce", std::string(1000, '\0'));
  std::filesystem::create_directories(scratch / "dumps");
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"a folder", {"dumps"}},
      {"two files", {"a.pce", "b.pce"}},
      {"nothing", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartedProgram run(dotkiln_exe, c.args, scratch.path(), {}, true);
    ProgramRun ended;
    ASSERT_FALSE(run.wait(5000, ended)) << "it did not wait: " << ended.out << ended.err;
    ASSERT_TRUE(type_enter(run)) << GetLastError();
    ASSERT_TRUE(run.wait(20000, ended)) << "Enter did not end it";
    EXPECT_EQ(ended.status, 2u);
    EXPECT_EQ(ended.out, "Press Enter to close this window.\n");
    EXPECT_EQ(ended.err, "drop one card dump (a .pce file) onto dotkiln.exe\n");
  }
  EXPECT_EQ(folder_entries(scratch.path()), (std::vector<std::string>{"a.pce", "b.pce", "dumps"}));
}

}  // namespace
}  // namespace windows_test
