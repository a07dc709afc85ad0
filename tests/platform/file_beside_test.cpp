// The file beside an output, which the new version is written to before it
// takes the output's place, is made new: whatever another user put at the
// name it picks (a link to their file, a link to nothing, a file of theirs)
// is refused, left as it was, and another name is taken. The name is random,
// so the test links this program with open() wrapped (-Wl,--wrap=open): the
// wrapper puts the planted entry at the first such name the writer tries,
// just before the writer opens it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/buffered_writer.hpp"
#include "platform/file_io.hpp"
#include "support/test_support.hpp"

namespace {

enum class Plant { nothing, link_to_victim, link_to_nothing, file_of_theirs };

// What the wrapper plants, where it points, and what it planted.
Plant planting = Plant::nothing;
std::string victim;
std::string planted;

// Plants at `name` in the folder `folder` (AT_FDCWD: the working one), when
// it is the first partial name the writer tries.
void plant_at(int folder, const char* name) {
  const std::string_view text(name);
  if (planting == Plant::nothing || text.find(".dotkiln-") == std::string_view::npos ||
      text.find(".partial") == std::string_view::npos)
    return;
  planted = name;
  if (folder != AT_FDCWD && !text.starts_with('/')) {
    char place[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t size = ::readlink(link.c_str(), place, sizeof place - 1);
    if (size > 0) planted = std::string(place, static_cast<std::size_t>(size)) + "/" + name;
  }
  if (planting == Plant::file_of_theirs) {
    dotkiln::testing::write_file(planted, "their own file");
  } else {
    ::symlink(planting == Plant::link_to_victim ? victim.c_str() : (victim + ".nothing").c_str(), planted.c_str());
  }
  planting = Plant::nothing;
}

mode_t mode_argument(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" int __real_open(const char* path, int flags, ...);
extern "C" int __real_openat(int folder, const char* path, int flags, ...);

extern "C" int __wrap_open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  plant_at(AT_FDCWD, path);
  return __real_open(path, flags, mode);
}

extern "C" int __wrap_openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  plant_at(folder, path);
  return __real_openat(folder, path, flags, mode);
}

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

struct PlantCase {
  const char* what;
  Plant plant;
};
constexpr PlantCase plant_cases[] = {
    {"a link to another user's file", Plant::link_to_victim},
    {"a link to nothing", Plant::link_to_nothing},
    {"another user's file", Plant::file_of_theirs},
};

// The planted entry and the file a link points at are as they were.
void expect_untouched(const PlantCase& c) {
  ASSERT_FALSE(planted.empty()) << "nothing was planted: the writer made no file beside the output";
  EXPECT_EQ(read_file(victim), "the other user's file");
  EXPECT_FALSE(testing::file_exists(victim + ".nothing"));
  if (c.plant == Plant::file_of_theirs) {
    EXPECT_EQ(read_file(planted), "their own file");
  } else {
    ASSERT_TRUE(std::filesystem::is_symlink(planted));
    EXPECT_EQ(std::filesystem::read_symlink(planted).string(),
              c.plant == Plant::link_to_victim ? victim : victim + ".nothing");
  }
}

TEST(FileBeside, ANameTakenBeforeTheWriterOpensItIsRefusedAndLeftAsItWas) {
  for (const PlantCase& c : plant_cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    victim = dir.file("theirs.txt");
    write_file(victim, "the other user's file");
    write_file(dir.file("out.bdf"), "an earlier run's font");
    planted.clear();
    planting = c.plant;
    {
      BufferedWriter writer(dir.file("out.bdf"), WriteMode::replace_when_complete);
      writer.write("STARTFONT 2.1\n");
      writer.close();
    }
    planting = Plant::nothing;
    EXPECT_EQ(read_file(dir.file("out.bdf")), "STARTFONT 2.1\n");
    expect_untouched(c);
    // Beside the output: only what was there and what was planted.
    EXPECT_EQ(testing::list_dir(dir.path()).size(), 3u);
  }
}

// The finished font's partial file, made with a suffix the programs want.
TEST(FileBeside, TheFileMadeForAProgramIsANewOneToo) {
  for (const PlantCase& c : plant_cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    victim = dir.file("theirs.txt");
    write_file(victim, "the other user's file");
    planted.clear();
    planting = c.plant;
    const std::string made = create_file_beside(dir.file("font.ttf"), ".ttf");
    planting = Plant::nothing;
    EXPECT_NE(made, planted);
    EXPECT_TRUE(made.starts_with(dir.file("font.ttf.dotkiln-")) && made.ends_with(".partial.ttf")) << made;
    EXPECT_FALSE(std::filesystem::is_symlink(made));
    EXPECT_EQ(read_file(made), "");
    expect_untouched(c);
  }
}

}  // namespace
}  // namespace dotkiln
