// The batch build with stand-in programs: small shell scripts that record
// their arguments and end with a chosen status. Windows cannot start them;
// its stand-ins are in tests/windows.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "fontbuild/batch_build.hpp"
#include "fontbuild/external_program.hpp"
#include "fontbuild/tile_list.hpp"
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
  void SetUp() override {
    conversion.font = font_type_row(FontSize::font12a8);
    conversion.image_version = "3.0";
    conversion.setting.PbmDir = pbm_dir;
    std::filesystem::create_directory(testing::native_path(pbm_dir));
    for (const char* name : {"u3042.pbm", "u0041.pbm", "u0020.pbm", ".hidden.pbm", "notes.txt", "u0042.pbm.bak"})
      write_file(path_join(pbm_dir, name), "P1\n4 4\n");
    conversion.setting.FontForgeScript = dir.file("createttf.pe");
    conversion.setting.WorkTtf = dir.file("work.ttf");
    BatchSetting& batch = conversion.setting.Batch;
    batch.PotraceExe = stand_in("potrace", 0);
    batch.FontForgeExe = stand_in("fontforge", 0);
    // ttx writes a dump when asked for one, as the real one does.
    batch.TtxExe = stand_in("ttx", 0, "[ \"$1\" = -t ] && printf '    <xAvgCharWidth value=\"500\"/>\\n' > \"$4\"\n");
    batch.TtxXml = dir.file("os2.ttx");
    batch.EditedTtxXml = dir.file("os2-edited.ttx");
    batch.FontVersion = "1.5";
  }

  // A program that appends its name and its arguments, one <arg> a line, to
  // the call log, runs `extra` and exits with `status`.
  std::string stand_in(const std::string& name, int status, const std::string& extra = "") {
    const std::string path = dir.file(name);
    write_file(path, "#!/bin/sh\n{ echo " + name + "; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done; } >> '" +
                         log + "'\n" + extra + "exit " + std::to_string(status) + "\n");
    std::filesystem::permissions(testing::native_path(path), static_cast<std::filesystem::perms>(0755));
    return path;
  }

  std::string calls() { return testing::file_exists(log) ? read_file(log) : ""; }

  // Runs the batch build; returns the console output, and the stop if one ended it.
  std::string run(const std::string& ttf_option, std::optional<Stop>* stop = nullptr) {
    ::testing::internal::CaptureStdout();
    try {
      batch_build(conversion, ttf_option);
    } catch (const Stop& caught) {
      if (stop == nullptr) ADD_FAILURE() << caught.text;
      else *stop = caught;
    }
    return ::testing::internal::GetCapturedStdout();
  }

  TempDir dir;
  std::string log = dir.file("calls.log");
  std::string pbm_dir = dir.file("pbm");
  Conversion conversion;
};

TEST_F(BatchBuild, RunsTheFourStepsInOrderWithTheirArguments_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  const JsonSetting& setting = conversion.setting;
  const BatchSetting& batch = setting.Batch;
  const std::string out = run("");
  EXPECT_EQ(out, "executing " + batch.PotraceExe + "\nexecuting " + batch.FontForgeExe + "\nexecuting " +
                     batch.TtxExe + "\nexecuting " + batch.TtxExe + "\ngenerated pcengine_12a8_V3.0.ttf\n");
  const std::string tiles = pbm_dir + "/";
  EXPECT_EQ(calls(), "potrace\n<-s>\n<-z>\n<black>\n<-a>\n<-1>\n<" + tiles + "u0020.pbm>\n<" + tiles +
                         "u0041.pbm>\n<" + tiles + "u3042.pbm>\n"
                         "fontforge\n<-script>\n<" + setting.FontForgeScript + ">\n<1.5>\n"
                         "ttx\n<-t>\n<OS/2>\n<-o>\n<" + batch.TtxXml + ">\n<" + setting.WorkTtf + ">\n"
                         "ttx\n<-m>\n<" + setting.WorkTtf + ">\n<-o>\n<pcengine_12a8_V3.0.ttf>\n<" +
                         batch.EditedTtxXml + ">\n");
  EXPECT_EQ(read_file(batch.EditedTtxXml), "    <xAvgCharWidth value=\"1024\"/>\n");
}

TEST_F(BatchBuild, TtfOptionNamesTheOutput_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  conversion.font = font_type_row(FontSize::font16k12);
  conversion.image_version.clear();
  EXPECT_EQ(lines_of(run("")).back(), "generated pcengine_16k12.ttf");
  EXPECT_EQ(lines_of(calls()).at(lines_of(calls()).size() - 2), "<pcengine_16k12.ttf>");
  std::filesystem::remove(testing::native_path(log));
  EXPECT_EQ(lines_of(run("out/my font.ttf")).back(), "generated out/my font.ttf");
  EXPECT_NE(calls().find("<-o>\n<out/my font.ttf>\n"), std::string::npos) << calls();
}

TEST_F(BatchBuild, TileDirectoryWithoutTilesHandsTheTracerThePattern_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  std::filesystem::remove_all(testing::native_path(pbm_dir));
  std::filesystem::create_directory(testing::native_path(pbm_dir));
  run("");
  EXPECT_EQ(lines_of(calls())[6], "<" + pbm_dir + "/*.pbm>");
}

TEST_F(BatchBuild, MissingTracerStopsBeforeFontForge) {
  conversion.setting.Batch.PotraceExe = dir.file("no-potrace");
  std::optional<Stop> stop;
  EXPECT_EQ(run("", &stop), "executing " + dir.file("no-potrace") + "\n");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->kind, StopKind::fatal);
  EXPECT_EQ(stop->text, "cannot start " + dir.file("no-potrace") + ": No such file or directory");
  EXPECT_EQ(calls(), "");
}

TEST_F(BatchBuild, FailedStepEndsTheBuild_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  BatchSetting& batch = conversion.setting.Batch;
  batch.FontForgeExe = stand_in("fontforge", 3);
  std::optional<Stop> stop;
  EXPECT_EQ(run("", &stop), "executing " + batch.PotraceExe + "\nexecuting " + batch.FontForgeExe + "\n");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->kind, StopKind::fatal);
  EXPECT_EQ(stop->text, batch.FontForgeExe + " ended with exit status 3");
  EXPECT_EQ(calls().find("ttx"), std::string::npos);

  std::filesystem::remove(testing::native_path(log));
  batch.FontForgeExe = stand_in("fontforge", 0);
  // This time the dump is written and the merge fails.
  batch.TtxExe = stand_in("ttx", 0, "[ \"$1\" = -m ] && exit 1\n");
  write_file(batch.TtxXml, "<xAvgCharWidth value=\"5\"/>\n");
  stop.reset();
  const std::vector<std::string> out = lines_of(run("", &stop));
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->text, batch.TtxExe + " ended with exit status 1");
  EXPECT_EQ(out.size(), 4u);
  EXPECT_EQ(out.back(), "executing " + batch.TtxExe);
}

TEST_F(BatchBuild, DumpNotWrittenIsAFatalStopBeforeTheMerge_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
  BatchSetting& batch = conversion.setting.Batch;
  batch.TtxExe = stand_in("ttx", 0);
  std::optional<Stop> stop;
  EXPECT_EQ(lines_of(run("", &stop)).size(), 3u);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->kind, StopKind::fatal);
  EXPECT_NE(stop->text.find(batch.TtxXml), std::string::npos) << stop->text;
  EXPECT_FALSE(testing::file_exists(batch.EditedTtxXml));
  EXPECT_EQ(calls().find("<-m>"), std::string::npos);
}

TEST_F(BatchBuild, EmptyProgramPathFailsToStart) {
  conversion.setting.Batch.PotraceExe.clear();
  std::optional<Stop> stop;
  EXPECT_EQ(run("", &stop), "executing \n");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->kind, StopKind::fatal);
  EXPECT_EQ(stop->text, "cannot start : No such file or directory");
}

// With the environment filling most of the command-line room, the tiles go
// to the tracer in several calls, each within the limit, every tile once.
TEST_F(BatchBuild, LongTileListIsSplitOverSeveralTracerCalls_NeedsShellStandIns) {
  if (testing::on_windows) GTEST_SKIP() << "the stand-in programs are shell scripts, which Windows cannot start";
#ifndef _WIN32
  const int tile_count = 3000;
  for (int code = 0; code < tile_count; ++code) {
    char name[16];
    std::snprintf(name, sizeof name, "u%04x.pbm", 0x4e00 + code);
    write_file(pbm_dir + "/" + name, "");
  }
  std::size_t environment = 0;
  for (char** entry = environ; *entry != nullptr; ++entry) environment += std::strlen(*entry) + 1 + sizeof(char*);
  const long room = std::min(::sysconf(_SC_ARG_MAX), 6L << 20) - static_cast<long>(environment) - 60000;
  std::vector<std::string> padding;
  for (long left = room; left > 0; left -= 100000) {
    padding.push_back("DOTKILN_TEST_PAD" + std::to_string(padding.size()));
    ::setenv(padding.back().c_str(), std::string(static_cast<std::size_t>(std::min(left, 100000L)), 'x').c_str(), 1);
  }
  std::optional<Stop> stop;
  const std::string out = run("", &stop);
  for (const std::string& name : padding) ::unsetenv(name.c_str());
  ASSERT_FALSE(stop) << stop->text;

  std::vector<std::string> traced;
  int tracer_calls = 0;
  const std::vector<std::string> lines = lines_of(calls());
  for (std::size_t i = 0; i < lines.size() && lines[i] != "fontforge"; ++i) {
    if (lines[i] == "potrace") {
      ++tracer_calls;
      ASSERT_EQ(std::vector<std::string>(lines.begin() + i + 1, lines.begin() + i + 6),
                (std::vector<std::string>{"<-s>", "<-z>", "<black>", "<-a>", "<-1>"}));
      i += 5;
    } else {
      traced.push_back(lines[i].substr(1, lines[i].size() - 2));
    }
  }
  EXPECT_GE(tracer_calls, 2);
  EXPECT_EQ(traced, tile_list(pbm_dir + "/*.pbm"));
  EXPECT_EQ(traced.size(), tile_count + 3u);
  EXPECT_EQ(lines_of(out).front(), "executing " + conversion.setting.Batch.PotraceExe);
  EXPECT_EQ(lines_of(out).at(1), "executing " + conversion.setting.Batch.FontForgeExe);
#endif
}

TEST(TileList, SortedTilesOfTheDirectory) {
  TempDir dir;
  for (const char* name :
       {"u3042.pbm", "U0041.pbm", "u0020.pbm", "-s.pbm", ".x.pbm", ".pbm", "a.PBM", "b.pbm.svg", "u0020.svg"})
    write_file(dir.file(name), "");
  std::filesystem::create_directory(testing::native_path(dir.file("sub")));
  write_file(dir.file("sub/u0030.pbm"), "");
  EXPECT_EQ(tile_list(dir.file("*.pbm")), (std::vector<std::string>{dir.file("-s.pbm"), dir.file("U0041.pbm"),
                                                                    dir.file("u0020.pbm"), dir.file("u3042.pbm")}));
  EXPECT_EQ(tile_list(dir.file("none/*.pbm")), std::vector<std::string>{dir.file("none/*.pbm")});
  // In the working directory: bare names, and none that the tracer could take for an option.
  {
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(testing::native_path(dir.path()));
    const std::string dash_tile = std::string(".") + path_separator + "-s.pbm";
    EXPECT_EQ(tile_list("*.pbm"), (std::vector<std::string>{dash_tile, "U0041.pbm", "u0020.pbm", "u3042.pbm"}));
    std::filesystem::current_path(old);
  }
  Stop stop = stop_of([&] { tile_list(dir.file("u0020.svg") + path_separator + "*.pbm"); });
  EXPECT_EQ(stop.kind, StopKind::fatal);
  EXPECT_NE(stop.text.find(dir.file("u0020.svg")), std::string::npos) << stop.text;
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
  EXPECT_EQ(read_file(dir.file("seen")), "/dev/null\n/dev/null\n/dev/null\n" +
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
      {"dotkiln-no-such-program", {}, std::nullopt, "cannot start dotkiln-no-such-program: No such file or directory"},
  });
}

TEST(RunExternalProgram, FailuresSayWhichProgramAndWhatWentWrong_NeedsPosixShell) {
  if (testing::on_windows) GTEST_SKIP() << "runs sh, a POSIX shell, which Windows does not have";
  TempDir dir;
  write_file(dir.file("not-executable"), "#!/bin/sh\n");
  expect_steps({
      {"sh", {"-c", "exit 0"}, ProgramEnd{false, 0}, ""},
      {dir.file("not-executable"), {}, std::nullopt,
       "cannot start " + dir.file("not-executable") + ": Permission denied"},
      {"sh", {"-c", "exit 7"}, ProgramEnd{false, 7}, "sh ended with exit status 7"},
      {"sh", {"-c", "kill -TERM $$"}, ProgramEnd{true, 15}, "sh was ended by signal 15"},
  });
}

}  // namespace
}  // namespace dotkiln
