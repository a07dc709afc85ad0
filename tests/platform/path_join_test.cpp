#include "platform/path_join.hpp"

#include <gtest/gtest.h>

namespace dotkiln {
namespace {

// The same cases on every platform: POSIX joins keep '/', Windows joins turn
// it into '\' (its own rules are in windows_path_test).
TEST(PathJoin, OneSeparatorAndALexicallyCleanResult) {
  struct Case {
    const char* dir;
    const char* name;
    const char* posix;
    const char* windows;
  };
  const Case cases[] = {
      {"tiles", "u0041.pbm", "tiles/u0041.pbm", R"(tiles\u0041.pbm)"},
      {"tiles/", "u0041.pbm", "tiles/u0041.pbm", R"(tiles\u0041.pbm)"},
      {"tiles//", "u0041.pbm", "tiles/u0041.pbm", R"(tiles\u0041.pbm)"},
      {"a//b///", "u.pbm", "a/b/u.pbm", R"(a\b\u.pbm)"},
      {"./tiles/./", "u.pbm", "tiles/u.pbm", R"(tiles\u.pbm)"},
      {".", "u.pbm", "u.pbm", "u.pbm"},
      {"a/b", "../u.pbm", "a/u.pbm", R"(a\u.pbm)"},
      {"a/b/..", "u.pbm", "a/u.pbm", R"(a\u.pbm)"},
      {"a/..", "u.pbm", "u.pbm", "u.pbm"},
      {"a/../..", "u.pbm", "../u.pbm", R"(..\u.pbm)"},
      {"..", "u.pbm", "../u.pbm", R"(..\u.pbm)"},
      {"../../a", "u.pbm", "../../a/u.pbm", R"(..\..\a\u.pbm)"},
      {"a/.../b", "u.pbm", "a/.../b/u.pbm", R"(a\...\b\u.pbm)"},
      {"/", "u.pbm", "/u.pbm", R"(\u.pbm)"},
      // Two leading separators start a share name on Windows, and nothing on POSIX.
      {"//tiles", "u.pbm", "/tiles/u.pbm", R"(\\tiles\u.pbm)"},
      {"/..", "u.pbm", "/u.pbm", R"(\u.pbm)"},
      {"/a/../../b", "u.pbm", "/b/u.pbm", R"(\b\u.pbm)"},
      {"out", "", "out", "out"},
      {"out", "sub/", "out/sub", R"(out\sub)"},
      {"a", "..", ".", "."},
      // An empty first part leaves the name exactly as it is.
      {"", "u0041.pbm", "u0041.pbm", "u0041.pbm"},
      {"", "./a//b/", "./a//b/", "./a//b/"},
      {"", "", "", ""},
  };
  for (const Case& k : cases) {
    const char* joined = path_separator == '\\' ? k.windows : k.posix;
    EXPECT_EQ(path_join(k.dir, k.name), joined) << '"' << k.dir << "\" + \"" << k.name << '"';
  }
}

// The last step: what the fonts folder, fontTools' command and the tile-name
// checks take from a path. Windows also splits at '\'.
TEST(PathJoin, LastStepStartsAfterTheLastSeparator) {
  const struct {
    const char* path;
    std::size_t posix;
    std::size_t windows;
  } cases[] = {
      {"", 0, 0},
      {"card.pce", 0, 0},
      {"cards/card.pce", 6, 6},
      {"/card.pce", 1, 1},
      {"a/b/", 4, 4},
      {R"(C:\cards\card.pce)", 0, 9},
      {R"(a\b/c)", 4, 4},
      {R"(a/b\c)", 2, 4},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(last_step_start(k.path), path_separator == '\\' ? k.windows : k.posix) << k.path;
  }
}

}  // namespace
}  // namespace dotkiln
