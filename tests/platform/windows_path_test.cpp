#include "platform/windows_path.hpp"

#include <gtest/gtest.h>

namespace dotkiln {
namespace {

TEST(WindowsPath, CleanKeepsVolumesAndNeverClimbsAboveARoot) {
  struct Case {
    const char* path;
    const char* cleaned;
  };
  const Case cases[] = {
      {"", "."},
      {".", "."},
      {"a\\..", "."},
      {"a/b\\c", "a\\b\\c"},
      {"a\\\\b\\.\\c\\\\", "a\\b\\c"},
      {"..\\..\\a", "..\\..\\a"},
      {"\\", "\\"},
      {"\\a\\..\\..", "\\"},
      {"\\\\\\a", "\\a"},  // three separators start no share
      {"a\\..\\C:x", ".\\C:x"},  // a step with a colon must not become a drive
      // Drives: bare, drive-relative and rooted.
      {"C:", "C:"},
      {"C:.", "C:"},
      {"C:a", "C:a"},
      {"C:a\\..", "C:"},
      {"C:..", "C:.."},
      {"C:a\\..\\..\\b", "C:..\\b"},
      {"C:\\", "C:\\"},
      {"C:\\..", "C:\\"},
      {"C:\\a\\..\\..\\b", "C:\\b"},
      {"c:/x/./y/", "c:\\x\\y"},
      // Shares: server and share are one volume, kept as written.
      {"\\\\srv\\share", "\\\\srv\\share"},
      {"\\\\srv\\share\\", "\\\\srv\\share\\"},
      {"\\\\srv\\share\\..", "\\\\srv\\share\\"},
      {"\\\\srv\\share\\a\\..\\..", "\\\\srv\\share\\"},
      {"//srv/share/x", "\\\\srv\\share\\x"},
      {"//srv/share//x/./", "\\\\srv\\share\\x"},
      {"\\\\srv\\..\\x", "\\\\srv\\..\\x"},
      {"\\\\.\\COM1", "\\\\.\\COM1"},
      // Verbatim paths reach the system untouched.
      {"\\\\?\\C:\\x\\..\\y", "\\\\?\\C:\\x\\..\\y"},
      {"\\\\?\\C:\\x//y/", "\\\\?\\C:\\x//y/"},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(clean_windows_path(item.path), item.cleaned) << '"' << item.path << '"';
    // A clean path reads the same way again: the volume is found the same.
    EXPECT_EQ(clean_windows_path(item.cleaned), item.cleaned) << '"' << item.cleaned << '"';
  }
}

TEST(WindowsPath, JoinPutsOneBackslashBetweenAndCleans) {
  struct Case {
    const char* dir;
    const char* name;
    const char* joined;
  };
  const Case cases[] = {
      {"tiles", "u0041.pbm", "tiles\\u0041.pbm"},
      {"tiles\\", "u0041.pbm", "tiles\\u0041.pbm"},
      {"tiles/", "u0041.pbm", "tiles\\u0041.pbm"},
      {"tiles\\\\", "u0041.pbm", "tiles\\u0041.pbm"},
      {"a//b\\\\\\", "u.pbm", "a\\b\\u.pbm"},
      {".\\tiles\\.\\", "u.pbm", "tiles\\u.pbm"},
      {".", "u.pbm", "u.pbm"},
      {"a\\b", "..\\u.pbm", "a\\u.pbm"},
      {"a\\b\\..", "u.pbm", "a\\u.pbm"},
      {"a\\..", "u.pbm", "u.pbm"},
      {"a\\..\\..", "u.pbm", "..\\u.pbm"},
      {"..", "u.pbm", "..\\u.pbm"},
      {"..\\..\\a", "u.pbm", "..\\..\\a\\u.pbm"},
      {"a\\...\\b", "u.pbm", "a\\...\\b\\u.pbm"},
      {"\\", "u.pbm", "\\u.pbm"},
      {"\\", "\\u.pbm", "\\u.pbm"},  // no "\\\\server" out of two roots
      {"a", "/u.pbm", "a\\u.pbm"},
      {"\\..", "u.pbm", "\\u.pbm"},
      {"\\a\\..\\..\\b", "u.pbm", "\\b\\u.pbm"},
      {"out", "", "out"},
      {"out", "sub/", "out\\sub"},
      {"a", "..", "."},
      {"a", "b/c\\d", "a\\b\\c\\d"},
      {"tiles", "*.pbm", "tiles\\*.pbm"},
      // A bare drive stays relative to the drive's current folder.
      {"C:", "a", "C:a"},
      {"C:", "..", "C:.."},
      {"C:", "", "C:"},
      {"C:", "\\a", "C:a"},
      {".", "C:a", ".\\C:a"},
      {"C:.", "a", "C:a"},
      {"C:\\", "a", "C:\\a"},
      {"C:\\a\\..\\..", "b", "C:\\b"},
      {"c:/x/./y/", "u.pbm", "c:\\x\\y\\u.pbm"},
      {"\\\\srv\\share", "a", "\\\\srv\\share\\a"},
      {"\\\\srv\\share", "", "\\\\srv\\share"},
      {"\\\\srv\\share\\..", "..\\a", "\\\\srv\\share\\a"},
      // After a verbatim first part only the name's slashes change.
      {"\\\\?\\C:\\x\\..", "a/b", "\\\\?\\C:\\x\\..\\a\\b"},
      {"\\\\?\\C:\\", "a", "\\\\?\\C:\\a"},
      {"\\\\?\\C:\\x", "/a", "\\\\?\\C:\\x\\a"},
      {"\\\\?\\C:\\x", "", "\\\\?\\C:\\x"},
      // An empty first part leaves the name exactly as it is.
      {"", "u0041.pbm", "u0041.pbm"},
      {"", "./a//b/", "./a//b/"},
      {"", "C:/x/../y", "C:/x/../y"},
      {"", "", ""},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(join_windows_path(item.dir, item.name), item.joined) << '"' << item.dir << "\" + \"" << item.name << '"';
  }
}

}  // namespace
}  // namespace dotkiln
