#include "platform/program_environment.hpp"

#include <gtest/gtest.h>

namespace dotkiln {
namespace {

using Entries = std::vector<std::string>;

// A system with C.UTF-8 and ja_JP.UTF-8 and no other UTF-8 locale.
bool known_utf8(const std::string& name) { return name == "C.UTF-8" || name == "ja_JP.UTF-8"; }
bool no_utf8(const std::string&) { return false; }

TEST(ProgramEnvironment, AUtf8CharacterTypeWhereTheRunNamesNoneAndNothingElseChanged) {
  struct Case {
    Entries run;
    Entries program;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {{"PATH=/bin", "HOME=/root"}, {"PATH=/bin", "HOME=/root", "LC_CTYPE=C.UTF-8"}, true},
      {{"LANG=C", "PATH=/bin"}, {"LANG=C", "PATH=/bin", "LC_CTYPE=C.UTF-8"}, true},
      {{"LC_CTYPE=POSIX", "LANG=ja_JP.UTF-8"}, {"LANG=ja_JP.UTF-8", "LC_CTYPE=C.UTF-8"}, true},
      // A locale the system lacks is the POSIX one.
      {{"LANG=de_DE.UTF-8"}, {"LANG=de_DE.UTF-8", "LC_CTYPE=C.UTF-8"}, true},
      // Empty is unset.
      {{"LC_ALL=", "LC_CTYPE=", "LANG=ja_JP.UTF-8"}, {"LC_ALL=", "LC_CTYPE=", "LANG=ja_JP.UTF-8"}, true},
      {{"LANG=ja_JP.UTF-8"}, {"LANG=ja_JP.UTF-8"}, true},
      {{"LANG=C", "LC_CTYPE=ja_JP.UTF-8"}, {"LANG=C", "LC_CTYPE=ja_JP.UTF-8"}, true},
      {{"LC_ALL=C.UTF-8", "LANG=C"}, {"LC_ALL=C.UTF-8", "LANG=C"}, true},
      // LC_ALL would override LC_CTYPE: its value goes to every other category instead.
      {{"LC_ALL=C", "LC_CTYPE=ja_JP.UTF-8", "LC_TIME=ja_JP.UTF-8"},
       {"LC_COLLATE=C", "LC_MESSAGES=C", "LC_MONETARY=C", "LC_NUMERIC=C", "LC_TIME=C", "LC_PAPER=C", "LC_NAME=C",
        "LC_ADDRESS=C", "LC_TELEPHONE=C", "LC_MEASUREMENT=C", "LC_IDENTIFICATION=C", "LC_CTYPE=C.UTF-8"},
       true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.run));
    const ProgramEnvironment environment = program_environment(test.run, known_utf8);
    EXPECT_EQ(environment.entries, test.program);
    EXPECT_EQ(environment.utf8_character_type, test.utf8);
  }
}

TEST(ProgramEnvironment, UnchangedWhereTheSystemHasNoUtf8Locale) {
  const Entries run = {"LANG=C", "PATH=/bin"};
  const ProgramEnvironment environment = program_environment(run, no_utf8);
  EXPECT_EQ(environment.entries, run);
  EXPECT_FALSE(environment.utf8_character_type);
}

}  // namespace
}  // namespace dotkiln
