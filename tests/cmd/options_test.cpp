#include <gtest/gtest.h>

#include "cmd/options.hpp"

// The cases name only the fields that differ from the defaults; GCC 12 warns
// about the designated initializers it leaves out even though they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace dotkiln {
namespace {

struct OptionCase {
  std::vector<std::string> args;
  std::string font_type = "12";
  bool font_type_given = false;  // -font_type, not the configuration's "fontType", names the type
  std::string image = "system_card.pce";
  std::string config = "dotkiln.json";
  bool batch = false;
  std::string ttf;
  bool verbose = false;
};

TEST(CommandLine, ReadsOptionValues) {
  const OptionCase cases[] = {
      {.args = {}},
      {.args = {"-font_type=16k12"}, .font_type = "16k12", .font_type_given = true},
      {.args = {"--font_type", "16k12"}, .font_type = "16k12", .font_type_given = true},
      // A text option takes the next argument, whatever it holds.
      {.args = {"-font_type", "-image"}, .font_type = "-image", .font_type_given = true},
      {.args = {"-font_type="}, .font_type = "", .font_type_given = true},
      {.args = {"-ttf="}, .ttf = ""},
      {.args = {"-image=a=b.pce"}, .image = "a=b.pce"},
      // The last occurrence wins.
      {.args = {"-font_type", "16", "-font_type=12a8"}, .font_type = "12a8", .font_type_given = true},
      {.args = {"-batch=false"}, .batch = false},
      {.args = {"--batch=T", "-verbose=1"}, .batch = true, .verbose = true},
      {.args = {"-verbose", "-verbose=False"}, .verbose = false},
      {.args = {"-verbose", "--"}, .verbose = true},  // "--" ends the options
      {.args = {"-config", "my.json", "-ttf", "out.ttf", "-batch"}, .config = "my.json", .batch = true, .ttf = "out.ttf"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ParseResult r = parse_command_line(c.args);
    ASSERT_EQ(r.outcome, ParseOutcome::ok) << r.message;
    EXPECT_EQ(r.options.font_type, c.font_type);
    EXPECT_EQ(r.options.font_type_given, c.font_type_given);
    EXPECT_EQ(r.options.image, c.image);
    EXPECT_EQ(r.options.config, c.config);
    EXPECT_EQ(r.options.batch, c.batch);
    EXPECT_EQ(r.options.ttf, c.ttf);
    EXPECT_EQ(r.options.verbose, c.verbose);
  }
}

TEST(CommandLine, ReportsErrorsAndHelp) {
  const struct {
    std::vector<std::string> args;
    ParseOutcome outcome;
    std::string message;
  } cases[] = {
      {{"-fonttype=12"}, ParseOutcome::error, "flag provided but not defined: -fonttype"},
      {{"-image"}, ParseOutcome::error, "flag needs an argument: -image"},
      {{"-batch=yes"}, ParseOutcome::error, "invalid boolean value \"yes\" for -batch: parse error"},
      {{"-verbose=a\"b\\\t\x01\xff"}, ParseOutcome::error,
       "invalid boolean value \"a\\\"b\\\\\\t\\x01\\xff\" for -verbose: parse error"},
      {{"-verbose="}, ParseOutcome::error, "invalid boolean value \"\" for -verbose: parse error"},
      // An empty path would only fail later, as a file with no name; an empty -ttf asks for the default name.
      {{"-config="}, ParseOutcome::error, "-config is empty: give the path of the configuration file, as in -config FILE"},
      {{"--image", ""}, ParseOutcome::error,
       "-image is empty: give the path of the System Card image, as in -image FILE"},
      {{"---batch"}, ParseOutcome::error, "bad flag syntax: ---batch"},
      {{"--=x"}, ParseOutcome::error, "bad flag syntax: --=x"},
      {{"-=x"}, ParseOutcome::error, "bad flag syntax: -=x"},
      {{"-h"}, ParseOutcome::help, ""},
      {{"--help=1"}, ParseOutcome::help, ""},
      {{"-verbose", "-help"}, ParseOutcome::help, ""},
      {{"-x", "-h"}, ParseOutcome::error, "flag provided but not defined: -x"},  // the first problem ends reading
      // A word that is no option would be dropped and the run go on with defaults.
      // A switch never takes the next argument, so "false" is such a word.
      {{"-batch", "false", "-verbose"}, ParseOutcome::error,
       "not an option: \"false\" (every value follows its option, as in -image FILE)"},
      {{"mycard.pce"}, ParseOutcome::error,
       "not an option: \"mycard.pce\" (every value follows its option, as in -image FILE)"},
      {{"-config", "dotkiln16.json", "mycard.pce", "-font_type", "16"}, ParseOutcome::error,
       "not an option: \"mycard.pce\" (every value follows its option, as in -image FILE)"},
      {{"/font_type", "16"}, ParseOutcome::error, "not an option: \"/font_type\" (options begin with a dash: -font_type)"},
      {{"-"}, ParseOutcome::error, "not an option: \"-\" (every value follows its option, as in -image FILE)"},
      // A folder as Windows writes it; a word with a control character keeps its escapes.
      {{"D:\\dumps"}, ParseOutcome::error,
       "not an option: \"D:\\dumps\" (every value follows its option, as in -image FILE)"},
      {{"D:\\new\tcards"}, ParseOutcome::error,
       "not an option: \"D:\\\\new\\tcards\" (every value follows its option, as in -image FILE)"},
      {{"--", "-verbose"}, ParseOutcome::error,
       "not an option: \"-verbose\" (every value follows its option, as in -image FILE)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ParseResult r = parse_command_line(c.args);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.message, c.message);
  }
}

TEST(CommandLine, UsageSummaryByteForByte) {
  EXPECT_EQ(usage_summary("./dotkiln"),
            "Usage of ./dotkiln:\n"
            "  -batch\n"
            "    \tbatch mode\n"
            "  -config string\n"
            "    \tconfig (json) filename  (default \"dotkiln.json\")\n"
            "  -font_type string\n"
            "    \tfont type 12|12a8|16|16k12 (default \"12\")\n"
            "  -image string\n"
            "    \timage filename (default \"system_card.pce\")\n"
            "  -ttf string\n"
            "    \tttf filename (for batch mode only)\n"
            "  -verbose\n"
            "    \tverbose mode\n");
}

}  // namespace
}  // namespace dotkiln
