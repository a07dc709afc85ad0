#include "platform/path_join.hpp"

#include <gtest/gtest.h>

namespace dotkiln {
namespace {

TEST(PathJoin, OneSeparatorAndALexicallyCleanResult) {
  struct Case {
    const char* dir;
    const char* name;
    const char* joined;
  };
  const Case cases[] = {
      {"tiles", "u0041.pbm", "tiles/u0041.pbm"},
      {"tiles/", "u0041.pbm", "tiles/u0041.pbm"},
      {"tiles//", "u0041.pbm", "tiles/u0041.pbm"},
      {"a//b///", "u.pbm", "a/b/u.pbm"},
      {"./tiles/./", "u.pbm", "tiles/u.pbm"},
      {".", "u.pbm", "u.pbm"},
      {"a/b", "../u.pbm", "a/u.pbm"},
      {"a/b/..", "u.pbm", "a/u.pbm"},
      {"a/..", "u.pbm", "u.pbm"},
      {"a/../..", "u.pbm", "../u.pbm"},
      {"..", "u.pbm", "../u.pbm"},
      {"../../a", "u.pbm", "../../a/u.pbm"},
      {"a/.../b", "u.pbm", "a/.../b/u.pbm"},
      {"/", "u.pbm", "/u.pbm"},
      {"//tiles", "u.pbm", "/tiles/u.pbm"},
      {"/..", "u.pbm", "/u.pbm"},
      {"/a/../../b", "u.pbm", "/b/u.pbm"},
      {"out", "", "out"},
      {"out", "sub/", "out/sub"},
      {"a", "..", "."},
      // An empty first part leaves the name exactly as it is.
      {"", "u0041.pbm", "u0041.pbm"},
      {"", "./a//b/", "./a//b/"},
      {"", "", ""},
  };
  for (const Case& k : cases) EXPECT_EQ(path_join(k.dir, k.name), k.joined) << '"' << k.dir << "\" + \"" << k.name << '"';
}

}  // namespace
}  // namespace dotkiln
