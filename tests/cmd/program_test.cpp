// The built program as a user meets it: exit statuses, console lines,
// messages and what is left on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "cmd/options.hpp"
#include "platform/path_join.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::list_dir;
using testing::read_file;
using testing::run_dotkiln_program;
using testing::TempDir;
using testing::write_file;

const std::string usage = usage_summary(DOTKILN_EXE);

TEST(Program, HelpPrintsOnlyTheUsage) {
  TempDir dir;
  auto r = run_dotkiln_program({"-verbose", "--help"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, usage);
  EXPECT_TRUE(list_dir(dir.path()).empty());
}

TEST(Program, CommandLineErrorPrintsMessageAndUsage) {
  TempDir dir;
  auto r = run_dotkiln_program({"-batch", "-fonttype", "16"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "flag provided but not defined: -fonttype\n" + usage);
  EXPECT_TRUE(list_dir(dir.path()).empty());
}

TEST(Program, MissingConfigurationIsAFatalStop) {
  TempDir dir;
  auto r = run_dotkiln_program({}, dir.path(), true);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "json_filename dotkiln.json\n");
  EXPECT_EQ(r.err, "open dotkiln.json: " + testing::missing_file_reason() + " (the configuration file, -config; relative paths "
                   "are taken from the working directory " + dir.path() + ")\n");
  // Both streams in one file keep the order in which they were written.
  EXPECT_EQ(r.both, r.out + r.err);
  EXPECT_TRUE(list_dir(dir.path()).empty());
}

// A first run, with no dotkiln.json yet: the message names the kit's
// configurations where the installed program's kit lies, and only there.
TEST(Program, MissingDefaultConfigurationNamesTheInstalledKit) {
  const struct {
    std::string name;
    bool kit;
    std::vector<std::string> args;
    bool advice;
  } cases[] = {
      {"the kit installed", true, {}, true},
      {"the kit installed, dotkiln.json named", true, {"-config", "dotkiln.json"}, true},
      {"no kit", false, {}, false},
      {"another configuration missing", true, {"-config", "mine.json"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Where installing puts the program and the kit.
    const std::string program = testing::on_windows ? dir.file("dotkiln\\dotkiln.exe") : dir.file("bin/dotkiln");
    const std::string kit = testing::on_windows ? dir.file("dotkiln") : dir.file("share/dotkiln");
    testing::copy_dotkiln_to(program);
    if (c.kit) {
      std::filesystem::create_directories(testing::native_path(kit));
      for (const char* type : {"12", "16", "12a8", "16k12"})
        write_file(path_join(kit, std::string("dotkiln") + type + ".json"), "{}");
    }
    std::filesystem::create_directory(testing::native_path(dir.file("work")));
    const auto r = testing::run_program_at(program, c.args, dir.file("work"));
    const std::string config = c.args.empty() ? "dotkiln.json" : c.args.back();
    std::string err = "open " + config + ": " + testing::missing_file_reason() +
                      " (the configuration file, -config; relative paths are taken from the working directory " +
                      dir.file("work") + ")\n";
    const std::string names = "dotkiln12.json, dotkiln16.json, dotkiln12a8.json and dotkiln16k12.json";
    if (c.advice && testing::on_windows)
      err += "the input kit's configurations lie beside dotkiln.exe in " + kit + ": " + names +
             ", one for each font type; in that folder, run one on your card image: dotkiln -config dotkiln12.json "
             "-image CARD\n";
    else if (c.advice)
      err += "the input kit's configurations are in " + kit + ": " + names +
             ", one for each font type; run one on your card image: dotkiln -config " + kit +
             "/dotkiln12.json -image CARD\n";
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, err);
    EXPECT_TRUE(list_dir(dir.file("work")).empty());
  }
}

TEST(Program, BatchModeLineComesFirst) {
  TempDir dir;
  auto r = run_dotkiln_program({"-batch", "-config=none.json"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "batch_mode true\njson_filename none.json\n");
}

TEST(Program, InvalidConfigurationNamesTheFile) {
  TempDir dir;
  write_file(dir.file("dotkiln.json"), R"({"pbmDir": 12})");
  auto r = run_dotkiln_program({}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "json_filename dotkiln.json\n");
  EXPECT_EQ(r.err, "dotkiln.json: the value of \"pbmDir\" must be a string or null, not a number\n");
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"dotkiln.json"});
}

TEST(Program, UnknownFontTypeStopsAfterItsConsoleLine) {
  TempDir dir;
  write_file(dir.file("dotkiln.json"), R"({"pbmDir": "pbm", "outputBdf": "out.bdf"})");
  auto r = run_dotkiln_program({"-font_type", "24"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "json_filename dotkiln.json\nfont_type 24\n");
  EXPECT_EQ(r.err, "unknown font type \"24\": use 12, 16, 12a8 or 16k12\n");
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"dotkiln.json"});
}

TEST(Program, EmptyConfigurationNamesTheFirstKeyItNeeds) {
  TempDir dir;
  write_file(dir.file("dotkiln.json"), "{}");
  auto r = run_dotkiln_program({"-font_type=12a8"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "json_filename dotkiln.json\nfont_type 12a8\n");
  EXPECT_EQ(r.err, "dotkiln.json: \"data\".\"cp932Table\" (the Shift_JIS table) is not set\n");
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"dotkiln.json"});
}

// A configuration whose inputs exist but hold next to nothing, so the run
// gets as far as the stage a test wants to break.
void write_minimal_inputs(const TempDir& dir, const std::string& extra_keys) {
  write_file(dir.file("table.txt"), "0x8140\t0x3000\n");
  write_file(dir.file("header.bdf"), "STARTFONT 2.1\nCHARS 0\n");
  write_file(dir.file("ank.bdf"), "STARTFONT 2.1\nENDFONT\n");
  write_file(dir.file("dotkiln.json"), R"({"pbmDir": "tiles/a/b", "fontForgeScript": "font.pe",
      "fontForgeProject": "font.sfd", "workTtf": "work.ttf", "data": {"cp932Table": "table.txt",
      "bdfHeader12": "header.bdf", "bdfFont6x12": "ank.bdf", "fontForgeTemplate": "template.sfd"})" +
                                           extra_keys + "}");
}

TEST(Program, StopsOfTheRunStages) {
  TempDir where;  // the working directory's name, for the messages: each case gets one of its own
  const std::string relative = "; relative paths are taken from the working directory ";
  const std::string missing = testing::missing_file_reason();
  const struct {
    std::string name;
    std::string keys;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;  // "@" stands for the working directory
  } cases[] = {
      {"missing table", R"(, "outputBdf": "out.bdf", "data": {"cp932Table": "nope.txt", "bdfHeader12": "header.bdf",
           "bdfFont6x12": "ank.bdf", "fontForgeTemplate": "template.sfd"})", {}, 2,
       "json_filename dotkiln.json\nfont_type 12\n",
       "open nope.txt: " + missing + " (\"data\".\"cp932Table\" in dotkiln.json" + relative + "@)\n"},
      // Every input is read before the first output is made: the missing image is found first.
      {"BDF file not creatable, no image", R"(, "outputBdf": "no/such/dir/out.bdf")", {}, 1,
       "json_filename dotkiln.json\nfont_type 12\nimage_filename system_card.pce\n",
       "open system_card.pce: " + missing + " (the System Card image, -image" + relative + "@)\n"},
      {"BDF font not set", "", {}, 1, "json_filename dotkiln.json\nfont_type 12\n",
       "dotkiln.json: \"outputBdf\" (the BDF font) is not set\n"},
      {"header not set", R"(, "outputBdf": "out.bdf")", {"-font_type", "16"}, 2,
       "json_filename dotkiln.json\nfont_type 16\n",
       "dotkiln.json: \"data\".\"bdfHeader16\" (the BDF header) is not set\n"},
      {"image missing", R"(, "outputBdf": "out.bdf")", {"-image=card.pce"}, 1,
       "json_filename dotkiln.json\nfont_type 12\nimage_filename card.pce\n",
       "open card.pce: " + missing + " (the System Card image, -image" + relative + "@)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_minimal_inputs(dir, c.keys);
    auto r = run_dotkiln_program(c.args, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    std::string err = c.err;
    if (const std::size_t at = err.find('@'); at != std::string::npos) err.replace(at, 1, dir.path());
    EXPECT_EQ(r.err, err);
    // No BDF font is left behind by a run that stops. The tile folder,
    // nested, is the first output: made only once the inputs are read and checked.
    EXPECT_EQ(list_dir(dir.path()), (std::vector<std::string>{"ank.bdf", "dotkiln.json", "header.bdf", "table.txt"}));
  }
}

// The BDF font of an earlier run stays as it was when a later run stops.
TEST(Program, EarlierBdfFontIsKeptWhenTheRunStops) {
  TempDir dir;
  write_minimal_inputs(dir, R"(, "outputBdf": "out.bdf")");
  const std::string earlier = "STARTFONT 2.1\n" + std::string(10000, 'x') + "\nENDFONT\n";
  write_file(dir.file("out.bdf"), earlier);
  auto r = run_dotkiln_program({"-image", "missing.pce"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(dir.file("out.bdf")), earlier);
  EXPECT_EQ(list_dir(dir.path()), (std::vector<std::string>{"ank.bdf", "dotkiln.json", "header.bdf", "out.bdf", "table.txt"}));
}

}  // namespace
}  // namespace dotkiln
