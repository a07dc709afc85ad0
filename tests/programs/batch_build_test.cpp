// The batch build with stand-in programs: small shell scripts that record
// their arguments and end with a chosen status. Windows cannot start them;
// its stand-ins are in tests/windows.
#include <gtest/gtest.h>

#include <regex>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "output/pbm_writer.hpp"
#include "programs/batch_build.hpp"
#include "programs/external_program.hpp"
#include "programs/tile_list.hpp"
#include "pipeline/ttf_filename.hpp"
#include "platform/failure.hpp"
#include "platform/path_join.hpp"
#include "platform/process_start.hpp"
#include "platform/stop.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::lines_of;
using testing::read_file;
using testing::stop_of;
using testing::TempDir;
using testing::write_file;

class BatchBuild : public ::testing::Test {
 protected:
  // The finished font's default name is relative: it goes into the test's own folder.
  void TearDown() override { std::filesystem::current_path(working_directory_before); }
  void SetUp() override {
    working_directory_before = std::filesystem::current_path();
    std::filesystem::current_path(testing::native_path(dir.path()));
    conversion.font = font_type_row(FontType::font12a8);
    conversion.image_version = "3.0";
    conversion.config_filename = "dotkiln.json";
    conversion.config.tile_directory = pbm_dir;
    std::filesystem::create_directory(testing::native_path(pbm_dir));
    std::filesystem::create_directory(testing::native_path(tracer_logs));
    for (const char* name : {"u3042.pbm", "u0041.pbm", "u0020.pbm", ".hidden.pbm", "notes.txt", "u0042.pbm.bak"})
      write_file(path_join(pbm_dir, name), "P1\n4 4\n");
    conversion.config.fontforge_script = dir.file("createttf.pe");
    conversion.config.fontforge_project = dir.file("font.sfd");
    conversion.config.work_ttf = dir.file("work.ttf");
    conversion.config.data.fontforge_template = dir.file("template.sfd");
    BatchSettings& batch = conversion.config.batch;
    // Tracer calls run at once, so each one keeps a log of its own.
    batch.potrace = stand_in("potrace", 0, "", tracer_logs + "/$$");
    batch.fontforge = stand_in("fontforge", 0, writes_work_ttf());
    // ttx writes a dump when asked for one, and the font when merging, as the real one does.
    batch.ttx = stand_in("ttx", 0,
                            "[ \"$1\" = -t ] && printf '    <xAvgCharWidth value=\"500\"/>\\n' > \"$4\"\n"
                            "[ \"$1\" = -m ] && printf 'font' > \"$4\"\n");
    batch.os2_dump = dir.file("os2.ttx");
    batch.patched_os2_dump = dir.file("os2-edited.ttx");
    batch.font_version = "1.5";
    conversion.processors = 2;
  }

  // A program that appends its name and its arguments, one <arg> a line, to
  // `call_log` (the shared call log by default), runs `extra` and exits with `status`.
  std::string stand_in(const std::string& name, int status, const std::string& extra = "",
                       const std::string& call_log = "") {
    const std::string path = dir.file(name);
    write_file(path, "#!/bin/sh\n{ echo " + name + "; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done; } >> \"" +
                         (call_log.empty() ? log : call_log) + "\"\n" + extra + "exit " + std::to_string(status) +
                         "\n");
    std::filesystem::permissions(testing::native_path(path), static_cast<std::filesystem::perms>(0755));
    return path;
  }

  // FontForge's stand-in writes the intermediate font, as the real one does.
  std::string writes_work_ttf() const { return "printf 'work font' > '" + conversion.config.work_ttf + "'\n"; }

  // The call log with the random part of each temporary name as XXXXXX.
  std::string calls() {
    const std::string text = testing::file_exists(log) ? read_file(log) : "";
    return std::regex_replace(text, std::regex("\\.dotkiln-[a-z0-9]{6}\\.partial"), ".dotkiln-XXXXXX.partial");
  }

  // Whether a temporary file of the run is left in `folder`.
  static bool partial_left(const std::string& folder) {
    for (const std::string& name : testing::list_dir(folder)) {
      if (name.find(".partial") != std::string::npos) return true;
    }
    return false;
  }

  // The tiles of every tracer call, each call's list in the order it got
  // them, the calls in the order of their first tile.
  std::vector<std::vector<std::string>> traced() {
    std::vector<std::vector<std::string>> lists;
    for (const std::string& name : testing::list_dir(tracer_logs)) {
      const std::vector<std::string> lines = lines_of(read_file(path_join(tracer_logs, name)));
      EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
                (std::vector<std::string>{"potrace", "<-s>", "<-z>", "<black>", "<-a>", "<-1>"}));
      std::vector<std::string> tiles;
      for (std::size_t i = 6; i < lines.size(); ++i) tiles.push_back(lines[i].substr(1, lines[i].size() - 2));
      lists.push_back(tiles);
    }
    std::sort(lists.begin(), lists.end());
    return lists;
  }

  // Runs the batch build; returns the console output, and the stop if one ended it.
  std::string run(const std::string& ttf_option, std::optional<Stop>* stop = nullptr) {
    ::testing::internal::CaptureStdout();
    try {
      build_finished_fonts(conversion, tile_codes, ttf_filename(conversion.font, conversion.image_version, ttf_option),
                           FontSource{}, std::string{});
    } catch (const Stop& caught) {
      if (stop == nullptr) ADD_FAILURE() << caught.text;
      else *stop = caught;
    }
    return ::testing::internal::GetCapturedStdout();
  }

  std::filesystem::path working_directory_before;
  TempDir dir;
  std::string log = dir.file("calls.log");
  std::string tracer_logs = dir.file("tracer");
  std::string pbm_dir = dir.file("pbm");
  std::vector<std::int32_t> tile_codes = {0x3042, 0x20, 0x41, 0x20};
  Conversion conversion;
};

TEST_F(BatchBuild, RunsTheFourStepsInOrderWithTheirArguments_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  const Configuration& setting = conversion.config;
  const BatchSettings& batch = setting.batch;
  const std::string out = run("");
  EXPECT_EQ(out, "executing " + batch.potrace + "\nexecuting " + batch.fontforge + "\nexecuting " +
                     batch.ttx + "\nexecuting " + batch.ttx + "\ngenerated pcengine_12a8_V3.0.ttf\n");
  // Every tile of the run once, sorted, over as many calls as the run has
  // processors.
  std::vector<std::string> tiles;
  for (const auto& list : traced()) tiles.insert(tiles.end(), list.begin(), list.end());
  EXPECT_EQ(tiles, (std::vector<std::string>{path_join(pbm_dir, "u0020.pbm"), path_join(pbm_dir, "u0041.pbm"),
                                             path_join(pbm_dir, "u3042.pbm")}));
  EXPECT_EQ(traced().size(), 2u);
  EXPECT_EQ(calls(), "fontforge\n<-script>\n<" + setting.fontforge_script + ">\n<1.5>\n"
                     "ttx\n<-t>\n<OS/2>\n<-o>\n<" + batch.os2_dump + ">\n<" + setting.work_ttf + ">\n"
                     "ttx\n<-m>\n<" + setting.work_ttf + ">\n<-o>\n<pcengine_12a8_V3.0.ttf.dotkiln-XXXXXX.partial.ttf>\n<" +
                     batch.patched_os2_dump + ">\n");
  EXPECT_EQ(read_file(batch.patched_os2_dump), "    <xAvgCharWidth value=\"1024\"/>\n");
}

TEST(TracerCalls, OnePerProcessorEachWithinTheCommandLine) {
  std::vector<std::string> tiles;
  for (int code = 0; code < 7; ++code) tiles.push_back("u000" + std::to_string(code) + ".pbm");
  const std::vector<std::string> options = {"-s", "-z", "black", "-a", "-1"};
  auto tiles_of = [&](const std::vector<ProgramCall>& calls) {
    std::vector<std::vector<std::string>> lists;
    for (const ProgramCall& call : calls) {
      EXPECT_EQ(call.program, "potrace");
      EXPECT_EQ(std::vector<std::string>(call.args.begin(), call.args.begin() + 5), options);
      lists.emplace_back(call.args.begin() + 5, call.args.end());
    }
    return lists;
  };
  using Lists = std::vector<std::vector<std::string>>;
  EXPECT_EQ(tiles_of(tracer_calls("potrace", tiles, 1)), Lists{tiles});
  EXPECT_EQ(tiles_of(tracer_calls("potrace", tiles, 3)),
            (Lists{{tiles[0], tiles[1], tiles[2]}, {tiles[3], tiles[4]}, {tiles[5], tiles[6]}}));
  // Never more calls than tiles.
  EXPECT_EQ(tiles_of(tracer_calls("potrace", {tiles[0], tiles[1]}, 8)), (Lists{{tiles[0]}, {tiles[1]}}));
}

// "batch"."woff2" asks for the same font as WOFF2, made by fontTools'
// command beside ttx from the finished font; a missing brotli module is named.
TEST_F(BatchBuild, Woff2IsMadeFromTheFinishedFont_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  BatchSettings& batch = conversion.config.batch;
  batch.woff2 = dir.file("font.woff2");
  const std::string fonttools = stand_in("fonttools", 0, "printf 'woff2' > \"$4\"\n");
  const std::vector<std::string> out = lines_of(run(""));
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[4], "generated pcengine_12a8_V3.0.ttf");
  EXPECT_EQ(out[5], "executing " + fonttools);
  EXPECT_EQ(out[6], "generated " + batch.woff2);
  EXPECT_EQ(read_file(batch.woff2), "woff2");
  EXPECT_NE(calls().find("fonttools\n<ttLib.woff2>\n<compress>\n<-o>\n<" + batch.woff2 +
                         ".dotkiln-XXXXXX.partial.woff2>\n<pcengine_12a8_V3.0.ttf>\n"),
            std::string::npos)
      << calls();

  stand_in("fonttools", 1, "echo \"ModuleNotFoundError: No module named 'brotli'\" >&2\n");
  std::optional<Stop> stop;
  run("", &stop);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->kind, StopKind::fatal);
  EXPECT_EQ(stop->text, fonttools + " ended with exit status 1; the last lines it wrote:\n"
                        "  ModuleNotFoundError: No module named 'brotli'\n"
                        "WOFF2 needs Python's brotli module for fontTools: apt-get install python3-brotli on Debian, "
                        "pip install brotli on Windows; or leave \"batch\".\"woff2\" unset");
  EXPECT_EQ(read_file(batch.woff2), "woff2");  // the earlier one stays
  EXPECT_FALSE(partial_left(dir.path()));
}

TEST(FonttoolsBeside, TtxFolderAndExtension) {
  const char* cases[][3] = {
      {"ttx", "fonttools", "fonttools"},
      {"/usr/bin/ttx", "/usr/bin/fonttools", "/usr/bin/fonttools"},
      {"C:\\Python\\Scripts\\ttx.exe", "fonttools.exe", "C:\\Python\\Scripts\\fonttools.exe"},
      {"./tools/ttx.exe", "./tools/fonttools.exe", "./tools/fonttools.exe"},
  };
  for (const auto& [ttx, posix, windows] : cases) EXPECT_EQ(fonttools_beside(ttx), testing::on_windows ? windows : posix);
}

TEST_F(BatchBuild, TtfNameIsTheOutput_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  conversion.font = font_type_row(FontType::font16k12);
  conversion.image_version.clear();
  EXPECT_EQ(lines_of(run("")).back(), "generated pcengine_16k12.ttf");
  std::filesystem::remove(testing::native_path(log));
  std::filesystem::create_directory(testing::native_path(dir.file("out")));
  const std::string named = dir.file("out/my font.ttf");
  EXPECT_EQ(lines_of(run(named)).back(), "generated " + named);
  EXPECT_NE(calls().find("<-o>\n<" + named + ".dotkiln-XXXXXX.partial.ttf>\n"), std::string::npos) << calls();
}

// ttx writes the finished font beside its place; it replaces an earlier one
// only when the merge worked.
TEST_F(BatchBuild, FinishedFontReplacesTheEarlierOneOnlyWhenComplete_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  BatchSettings& batch = conversion.config.batch;
  const std::string font = dir.file("finished.ttf");
  write_file(font, "earlier font");
  batch.ttx = stand_in("ttx", 0,
                          "[ \"$1\" = -t ] && printf '<xAvgCharWidth value=\"5\"/>\\n' > \"$4\"\n"
                          "[ \"$1\" = -m ] && printf 'half a font' > \"$4\" && exit 1\n");
  std::optional<Stop> stop;
  run(font, &stop);
  ASSERT_TRUE(stop);
  EXPECT_EQ(read_file(font), "earlier font");
  EXPECT_FALSE(partial_left(dir.path()));

  batch.ttx = stand_in("ttx", 0,
                          "[ \"$1\" = -t ] && printf '<xAvgCharWidth value=\"5\"/>\\n' > \"$4\"\n"
                          "[ \"$1\" = -m ] && printf 'new font' > \"$4\"\n");
  run(font);
  EXPECT_EQ(read_file(font), "new font");
  EXPECT_FALSE(partial_left(dir.path()));
}

TEST_F(BatchBuild, StaleOutlinesAndTilesStayOutOfTheFont_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  for (const char* name : {"ue000.pbm", "ue000.svg", "u0020.svg", "uFF01.svg", "notes.svg", "u00zz.svg", "uCAFE.pbm",
                           "uCAFE.svg", "ubad.pbm", "ubad.svg", "u0.pbm", "u0.svg", "u00e000.pbm", "u00e000.svg"})
    write_file(path_join(pbm_dir, name), "stale");
  run("");
  std::vector<std::string> tiles;
  for (const auto& list : traced()) tiles.insert(tiles.end(), list.begin(), list.end());
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), path_join(pbm_dir, "ue000.pbm")), 0);
  // The outline of an earlier run's tile, beside it, is gone; this run's own
  // (the tracer redraws them), one without its tile, and any named otherwise
  // than dotkiln names a tile's (upper case, under four digits, a leading
  // zero too many) are not dotkiln's and stay.
  const std::vector<std::string> left = testing::list_dir(pbm_dir);
  for (const char* gone : {"ue000.svg"}) EXPECT_EQ(std::count(left.begin(), left.end(), gone), 0) << gone;
  for (const char* kept : {"ue000.pbm", "u0020.svg", "uFF01.svg", "notes.svg", "u00zz.svg", "uCAFE.svg", "ubad.svg",
                           "u0.svg", "u00e000.svg"})
    EXPECT_EQ(std::count(left.begin(), left.end(), kept), 1) << kept;
}

TEST_F(BatchBuild, MissingTracerStopsBeforeFontForge) {
  conversion.config.batch.potrace = dir.file("no-potrace");
  std::optional<Stop> stop;
  EXPECT_EQ(run("", &stop), "executing " + dir.file("no-potrace") + "\n");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->kind, StopKind::fatal);
  EXPECT_EQ(stop->text, "cannot start " + dir.file("no-potrace") + ": " + testing::missing_file_reason());
  EXPECT_EQ(calls(), "");
}

// A failed step shows the program's own last words: here FontForge's
// complaint about its template.
TEST_F(BatchBuild, FailedStepEndsTheBuildWithWhatTheProgramSaid_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  BatchSettings& batch = conversion.config.batch;
  batch.fontforge = stand_in("fontforge", 3, "echo 'Copyright notice'; echo 'Open: Failed to open: templat16.sfd' >&2\n");
  std::optional<Stop> stop;
  EXPECT_EQ(run("", &stop), "executing " + batch.potrace + "\nexecuting " + batch.fontforge + "\n");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->kind, StopKind::fatal);
  EXPECT_EQ(stop->text, batch.fontforge +
                            " ended with exit status 3; the last lines it wrote:\n"
                            "  Copyright notice\n  Open: Failed to open: templat16.sfd");
  EXPECT_EQ(calls().find("ttx"), std::string::npos);

  std::filesystem::remove(testing::native_path(log));
  batch.fontforge = stand_in("fontforge", 0, writes_work_ttf());
  // This time the dump is written and the merge fails without a word.
  batch.ttx = stand_in("ttx", 0,
                       "[ \"$1\" = -t ] && printf '<xAvgCharWidth value=\"5\"/>\\n' > \"$4\"\n"
                       "[ \"$1\" = -m ] && exit 1\n");
  stop.reset();
  const std::vector<std::string> out = lines_of(run("", &stop));
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->text, batch.ttx + " ended with exit status 1");
  EXPECT_EQ(out.size(), 4u);
  EXPECT_EQ(out.back(), "executing " + batch.ttx);
}

// One failed tracer call is the stop, after the other calls have ended.
TEST_F(BatchBuild, FailedTracerCallStopsAfterTheOthersEnd_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  conversion.config.batch.potrace =
      stand_in("potrace", 0, "case \"$*\" in *u0020*) echo 'cannot read u0020' >&2; exit 2;; esac\n",
               tracer_logs + "/$$");
  std::optional<Stop> stop;
  run("", &stop);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->text, conversion.config.batch.potrace +
                            " ended with exit status 2; the last lines it wrote:\n  cannot read u0020");
  EXPECT_EQ(traced().size(), 2u);
  EXPECT_EQ(calls(), "");
}

TEST_F(BatchBuild, DumpNotWrittenIsAFatalStopBeforeTheMerge_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  BatchSettings& batch = conversion.config.batch;
  batch.ttx = stand_in("ttx", 0);
  std::optional<Stop> stop;
  EXPECT_EQ(lines_of(run("", &stop)).size(), 3u);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->kind, StopKind::fatal);
  EXPECT_NE(stop->text.find(batch.os2_dump), std::string::npos) << stop->text;
  EXPECT_FALSE(testing::file_exists(batch.patched_os2_dump));
  EXPECT_EQ(calls().find("<-m>"), std::string::npos);
}


// With the environment filling most of the command-line room, the tiles go
// to the tracer split by the run's processor count and then by the limit:
// each call within it, every tile once.
TEST_F(BatchBuild, LongTileListIsSplitOverSeveralTracerCalls_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
#ifndef _WIN32
  const int tile_count = 3000;
  tile_codes.clear();
  for (int code = 0; code < tile_count; ++code) {
    tile_codes.push_back(0x4e00 + code);
    write_file(path_join(pbm_dir, pbm_tile_name(0x4e00 + code)), "");
  }
  const std::vector<std::string> tiles = tile_list(pbm_dir, tile_codes);
  const std::vector<std::string> options = {"-s", "-z", "black", "-a", "-1"};
  for (const unsigned processors : {1u, 2u, 4u, 16u}) {
    SCOPED_TRACE(std::to_string(processors) + " processors");
    std::filesystem::remove_all(testing::native_path(tracer_logs));
    std::filesystem::create_directory(testing::native_path(tracer_logs));
    std::filesystem::remove(testing::native_path(log));
    std::size_t environment = 0;
    for (char** entry = environ; *entry != nullptr; ++entry) environment += std::strlen(*entry) + 1 + sizeof(char*);
    const long room = std::min(::sysconf(_SC_ARG_MAX), 6L << 20) - static_cast<long>(environment) - 60000;
    std::vector<std::string> padding;
    for (long left = room; left > 0; left -= 100000) {
      padding.push_back("DOTKILN_TEST_PAD" + std::to_string(padding.size()));
      ::setenv(padding.back().c_str(), std::string(static_cast<std::size_t>(std::min(left, 100000L)), 'x').c_str(), 1);
    }
    const std::size_t budget = argument_budget(conversion.config.batch.potrace, options);
    conversion.processors = processors;
    std::optional<Stop> stop;
    const std::string out = run("", &stop);
    for (const std::string& name : padding) ::unsetenv(name.c_str());
    ASSERT_FALSE(stop) << stop->text;

    std::vector<std::vector<std::string>> expected = split_for_tracing(tiles, processors, budget);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(traced(), expected);
    // One processor still takes several calls: the limit splits too.
    if (processors == 1) {
      EXPECT_GT(expected.size(), 1u);
    }
    EXPECT_EQ(lines_of(out).front(), "executing " + conversion.config.batch.potrace);
    EXPECT_EQ(lines_of(out).at(1), "executing " + conversion.config.batch.fontforge);
  }
#endif
}

// The two rules of the split, each alone: as many parts as processors,
// nearly equal and in order; then each part cut where it would pass the
// command line's budget.
TEST(TileList, SplitForTracingByProcessorsThenByBudget) {
  std::vector<std::string> paths;
  for (char name = 'a'; name <= 'f'; ++name) paths.emplace_back(1, name);
  const std::size_t cost = argument_cost("a");
  using Groups = std::vector<std::vector<std::string>>;
  struct Case {
    std::size_t processors;
    std::size_t budget;
    Groups groups;
  };
  const std::vector<Case> cases = {
      {1, 100 * cost, {{"a", "b", "c", "d", "e", "f"}}},
      {2, 100 * cost, {{"a", "b", "c"}, {"d", "e", "f"}}},
      {4, 100 * cost, {{"a", "b"}, {"c", "d"}, {"e"}, {"f"}}},
      {16, 100 * cost, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}}},
      {1, 4 * cost, {{"a", "b", "c", "d"}, {"e", "f"}}},
      {2, 2 * cost, {{"a", "b"}, {"c"}, {"d", "e"}, {"f"}}},
      {4, 1 * cost, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}}},
      {16, 1 * cost, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.processors) + " processors, budget " + std::to_string(test.budget));
    EXPECT_EQ(split_for_tracing(paths, test.processors, test.budget), test.groups);
  }
  EXPECT_TRUE(split_for_tracing({}, 4, cost).empty());
}

TEST(FailedProgramText, EndsWithTheLastTwentyLinesOfTheLog) {
  std::string log;
  for (int line = 1; line <= 25; ++line) log += "line " + std::to_string(line) + "\r\n";
  std::string expected = "potrace ended with exit status 1; the last lines it wrote:";
  for (int line = 6; line <= 25; ++line) expected += "\n  line " + std::to_string(line);
  EXPECT_EQ(failed_program_text("potrace ended with exit status 1", log + "\n\n"), expected);
  EXPECT_EQ(failed_program_text("potrace ended with exit status 1", "\n"), "potrace ended with exit status 1");
  EXPECT_EQ(failed_program_text("x", "no line feed"), "x; the last lines it wrote:\n  no line feed");
}

TEST(TileList, TheRunsTilesSortedEachOnce) {
  const std::vector<std::int32_t> codes = {0x3042, 0x41, 0x20, 0x41, 0x20B9F};
  EXPECT_EQ(tile_list("tiles", codes),
            (std::vector<std::string>{path_join("tiles", "u0020.pbm"), path_join("tiles", "u0041.pbm"),
                                      path_join("tiles", "u20b9f.pbm"), path_join("tiles", "u3042.pbm")}));
  // In the working directory: bare names, and none that the tracer could take for an option.
  EXPECT_EQ(tile_list("", {0x41}), std::vector<std::string>{"u0041.pbm"});
  EXPECT_EQ(tile_list("-t", {0x41}), std::vector<std::string>{std::string(".") + path_separator + path_join("-t", "u0041.pbm")});
  EXPECT_TRUE(tile_list("tiles", {}).empty());
}

TEST(TileList, SplitKeepsOrderAndBudget) {
  const std::vector<std::string> paths = {"aaaa", "bb", "ccccc", "d", std::string(100, 'e'), "f"};
  // "aaaa" and "bb" cost as much as "ccccc" and "d": the same bytes and two arguments.
  const auto groups = split_by_budget(paths, argument_cost("aaaa") + argument_cost("bb"));
  const std::vector<std::vector<std::string>> expected = {
      {"aaaa", "bb"}, {"ccccc", "d"}, {std::string(100, 'e')}, {"f"}};
  EXPECT_EQ(groups, expected);
  EXPECT_EQ(split_by_budget(paths, 1000), std::vector<std::vector<std::string>>{paths});
  EXPECT_TRUE(split_by_budget({}, 1000).empty());
}

TEST(RunProgram, ChildGetsNullStreamsOurDirectoryAndEnvironment_NeedsPosixShell) {
  if (testing::on_windows) GTEST_SKIP() << "runs sh, a POSIX shell, which Windows does not have";
#ifndef _WIN32
  TempDir dir;
  ::setenv("DOTKILN_TEST_MARK", "mark 1", 1);
  // Found through PATH; the arguments reach it one by one, with no shell splitting them.
  const ProgramEnd end =
      run_program("sh", {"-c",
                         "fds=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2); "
                         "{ echo \"$fds\"; pwd; echo \"$DOTKILN_TEST_MARK\"; printf '<%s>' \"$@\"; } > \"$0\"",
                         dir.file("seen"), "a b", "*", "$HOME"});
  ::unsetenv("DOTKILN_TEST_MARK");
  EXPECT_FALSE(end.by_signal);
  EXPECT_EQ(end.status, 0);
  const std::string null_device = testing::program_input_device;
  EXPECT_EQ(read_file(dir.file("seen")), null_device + "\n" + null_device + "\n" + null_device + "\n" +
                                             std::filesystem::current_path().string() + "\nmark 1\n<a b><*><$HOME>");
#endif
}

// How each program ended, as run_program reports it, and the fatal stop a
// build step makes of that.
struct ProgramStep {
  std::string program;
  std::vector<std::string> args;
  std::optional<ProgramEnd> end;  // none: the program cannot start
  std::string text;               // of the stop; empty: no stop
};

void expect_steps(const std::vector<ProgramStep>& steps) {
  for (const ProgramStep& step : steps) {
    SCOPED_TRACE(step.program + (step.args.empty() ? "" : " " + step.args.back()));
    if (step.end) {
      const ProgramEnd end = run_program(step.program, step.args);
      EXPECT_EQ(end.by_signal, step.end->by_signal);
      EXPECT_EQ(end.status, step.end->status);
    } else {
      try {
        run_program(step.program, step.args);
        ADD_FAILURE() << "started";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.operation, "cannot start");
        EXPECT_EQ(failure.path, step.program);
        EXPECT_EQ(failure.text(), step.text);
      }
    }
    if (step.text.empty()) {
      EXPECT_NO_THROW(run_external_program(step.program, step.args));
    } else {
      const Stop stop = stop_of([&] { run_external_program(step.program, step.args); });
      EXPECT_EQ(stop.kind, StopKind::fatal);
      EXPECT_EQ(stop.text, step.text);
    }
  }
}

TEST(RunExternalProgram, ProgramNotFoundSaysSo) {
  expect_steps({
      {"dotkiln-no-such-program", {}, std::nullopt,
       "cannot start dotkiln-no-such-program: " + testing::missing_file_reason()},
  });
}

// A program that failed is named with its status and the last lines it wrote.
TEST(RunExternalProgram, FailuresSayWhichProgramAndWhatWentWrong_NeedsPosixShell) {
  if (testing::on_windows) GTEST_SKIP() << "runs sh, a POSIX shell, which Windows does not have";
  TempDir dir;
  write_file(dir.file("not-executable"), "#!/bin/sh\n");
  expect_steps({
      {"sh", {"-c", "exit 0"}, ProgramEnd{false, 0}, ""},
      {dir.file("not-executable"), {}, std::nullopt,
       "cannot start " + dir.file("not-executable") + ": Permission denied"},
      {"sh", {"-c", "exit 7"}, ProgramEnd{false, 7}, "sh ended with exit status 7"},
      {"sh", {"-c", "printf 'one\\r\\ntwo\\n\\n' >&2; exit 1"}, ProgramEnd{false, 1},
       "sh ended with exit status 1; the last lines it wrote:\n  one\n  two"},
      {"sh", {"-c", "kill -TERM $$"}, ProgramEnd{true, 15}, "sh was ended by signal 15 (SIGTERM)"},
      {"sh", {"-c", "kill -SEGV $$"}, ProgramEnd{true, 11}, "sh was ended by signal 11 (SIGSEGV)"},
  });
}

// A crash is put down to the locale only where the program ran without a
// UTF-8 one and had non-ASCII arguments to misread.
TEST(LocaleAdvice, OnlyForACrashWithoutUtf8AndWithNonAsciiArguments) {
  struct Case {
    ProgramEnd end;
    bool utf8_arguments;
    std::vector<std::string> args;
    bool advised;
  };
  const std::string japanese = "\xe5\x87\xba\xe5\x8a\x9b";  // 出力
  const std::vector<Case> cases = {
      {{true, 11}, false, {"-script", japanese + "16/createttf.pe"}, true},
      {{true, 11}, true, {"-script", japanese + "16/createttf.pe"}, false},
      {{true, 11}, false, {"-script", "out16/createttf.pe"}, false},
      {{false, 1}, false, {"-script", japanese + "16/createttf.pe"}, false},
  };
  for (const Case& test : cases) {
    const std::string advice = locale_advice(test.end, test.utf8_arguments, test.args);
    EXPECT_EQ(!advice.empty(), test.advised) << test.args.back();
    if (test.advised) {
      EXPECT_NE(advice.find("set LC_ALL to a UTF-8 locale"), std::string::npos) << advice;
    }
  }
}

// Started programs read their UTF-8 paths as UTF-8: a run without a UTF-8
// locale gives them a UTF-8 character type, and a run with one leaves the
// environment as it is.
TEST(RunProgram, ChildGetsAUtf8CharacterTypeOnlyWhereTheRunHasNone_NeedsPosixShell) {
  if (testing::on_windows) GTEST_SKIP() << "runs sh, a POSIX shell, which Windows does not have";
#ifndef _WIN32
  TempDir dir;
  const char* names[] = {"LANG", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"};
  std::vector<std::optional<std::string>> saved;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  struct Case {
    std::vector<std::pair<const char*, const char*>> set;  // the run's locale variables
    std::string seen;  // LANG, LC_ALL, LC_CTYPE and LC_MESSAGES as the program sees them
  };
  const std::vector<Case> cases = {
      {{}, "<><><C.UTF-8><>"},
      {{{"LANG", "C"}}, "<C><><C.UTF-8><>"},
      {{{"LC_ALL", "POSIX"}}, "<><><C.UTF-8><POSIX>"},
      {{{"LANG", "C.UTF-8"}}, "<C.UTF-8><><><>"},
      {{{"LC_CTYPE", "C.UTF-8"}, {"LANG", "C"}}, "<C><><C.UTF-8><>"},
  };
  for (const Case& test : cases) {
    for (const char* name : names) ::unsetenv(name);
    for (const auto& [name, value] : test.set) ::setenv(name, value, 1);
    const ProgramEnd end = run_program(
        "sh", {"-c", "printf '<%s><%s><%s><%s>' \"$LANG\" \"$LC_ALL\" \"$LC_CTYPE\" \"$LC_MESSAGES\" > \"$0\"",
               dir.file("seen")});
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(read_file(dir.file("seen")), test.seen);
  }
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) ::setenv(names[i], saved[i]->c_str(), 1);
    else ::unsetenv(names[i]);
  }
#endif
}

}  // namespace
}  // namespace dotkiln
