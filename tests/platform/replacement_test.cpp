// What another user (or anything else) does to a run's folder between its
// checks and its writes, driven step by step: the new file beside an output
// swapped for a link, a file planted in the output's place, a folder made
// where card mode makes its own. The run's writes go only through the file
// and folder it made and checked, and a file outside them (the "victim")
// keeps its bytes and mode.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "platform/buffered_writer.hpp"
#include "platform/failure.hpp"
#include "platform/path_trust.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

#ifndef _WIN32
// The new file's name beside `output`, once the writer has made it.
std::string partial_beside(const std::string& folder) {
  for (const std::string& name : testing::list_dir(folder)) {
    if (name.find(".partial") != std::string::npos) return path_join(folder, name);
  }
  return {};
}

// The output folder "out" and, outside it, the user's file.
struct Places {
  TempDir root;
  std::string out = root.file("out");
  std::string font = path_join(out, "font.bdf");
  std::string victim = root.file("victim.txt");
  Places() {
    std::filesystem::create_directory(out);
    write_file(victim, "the user's own");
    ::chmod(victim.c_str(), 0600);
  }
};

TEST(Replacement, WhatIsDoneBetweenMakingTheNewFileAndPuttingItInPlace_NeedsPosixFiles) {
  const struct {
    const char* what;
    std::function<void(const Places&)> before;   // at the output's place, before the writer starts
    std::function<void(const Places&)> between;  // once the new file is made, before it is put in place
    std::string failure;                         // what close() says; empty when it succeeds
    std::string font;                            // the state of the output after ({uid}: the test's)
    bool needs_root = false;                     // to give a file to another user
  } cases[] = {
      {"nothing", nullptr, nullptr, "", "644 {uid} new font"},
      {"the user's file there keeps its mode",
       [](const Places& p) { write_file(p.font, "old"), ::chmod(p.font.c_str(), 0600); }, nullptr, "",
       "600 {uid} new font"},
      {"the new file swapped for a link to the user's file", nullptr,
       [](const Places& p) {
         const std::string partial = partial_beside(p.out);
         std::filesystem::remove(partial);
         std::filesystem::create_symlink(p.victim, partial);
       },
       "rename {font}: the new file beside it, {partial}, was replaced during the run; nothing was put in its place",
       "(nothing)"},
      // Its mode is not taken over: the new font is no set-user program others may write.
      {"a set-user, world-writable file of another user's planted in the output's place", nullptr,
       [](const Places& p) {
         write_file(p.font, "planted");
         ASSERT_EQ(::chown(p.font.c_str(), 65534, 65534), 0);
         ::chmod(p.font.c_str(), 04777);
       },
       "", "644 {uid} new font", true},
      {"a FIFO planted in the output's place", nullptr,
       [](const Places& p) { ::mkfifo(p.font.c_str(), 0600), ::chmod(p.font.c_str(), 0666); },
       "rename {font}: not a regular file, so it is not replaced", "666 {uid} (other)"},
  };
  // New files get 0644 less the umask: the usual umask, whatever the machine's.
  const mode_t umask_before = ::umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && ::geteuid() != 0) continue;  // no other user to give a file to
    Places places;
    if (c.before) c.before(places);
    const std::string victim_before = testing::path_state(places.victim);
    std::string failure;
    std::string partial;
    try {
      BufferedWriter writer(places.font, WriteMode::replace_when_complete);
      partial = partial_beside(places.out);
      ASSERT_FALSE(partial.empty());
      writer.write("new font");
      if (c.between) c.between(places);
      writer.close();
    } catch (const Failure& caught) {
      failure = caught.text();
    }
    auto filled = [&](std::string text) {
      const std::pair<std::string, std::string> marks[] = {
          {"{font}", places.font}, {"{partial}", partial}, {"{uid}", std::to_string(::geteuid())}};
      for (const auto& [mark, value] : marks) {
        if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
      }
      return text;
    };
    EXPECT_EQ(failure, filled(c.failure));
    EXPECT_EQ(testing::path_state(places.font), filled(c.font));
    EXPECT_EQ(testing::path_state(places.victim), victim_before);
    // Nothing of the run's is left beside the output; a link someone else put there is theirs.
    const std::string left = partial_beside(places.out);
    EXPECT_TRUE(left.empty() || std::filesystem::is_symlink(left)) << left;
  }
  ::umask(umask_before);
}

// Card mode's folder, made at write time: taken only when the run makes it,
// or when what is there by then is a folder of the user's closed to others.
TEST(Replacement, AFolderMadeWhereTheRunMakesItsOwnIsNotTaken_NeedsPosixFiles) {
  const struct {
    const char* what;
    std::function<void(const Places&, const std::string&)> make;
    std::string failure;
  } cases[] = {
      {"nothing there", nullptr, ""},
      {"a folder of the user's, closed to others",
       [](const Places&, const std::string& folder) { ::mkdir(folder.c_str(), 0755); }, ""},
      {"a folder of the user's, open to others",
       [](const Places&, const std::string& folder) { ::mkdir(folder.c_str(), 0755), ::chmod(folder.c_str(), 0777); },
       "open {folder}: appeared during the run: {folder} may be written by others, mode 0777"},
      {"a link to a folder of the user's",
       [](const Places& p, const std::string& folder) { std::filesystem::create_symlink(p.out, folder); },
       "open {folder}: appeared during the run, and is no folder"},
      {"a file", [](const Places&, const std::string& folder) { write_file(folder, "planted"); },
       "open {folder}: appeared during the run, and is no folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Places places;
    const std::string folder = places.root.file("card-fonts");
    if (c.make) c.make(places, folder);
    std::string failure;
    try {
      release_file(make_own_folder(folder));
    } catch (const Failure& caught) {
      failure = caught.text();
    }
    std::string expected = c.failure;
    for (std::size_t at; (at = expected.find("{folder}")) != std::string::npos;) expected.replace(at, 8, folder);
    EXPECT_EQ(failure, expected);
    EXPECT_TRUE(read_file(places.victim) == "the user's own");
    EXPECT_TRUE(testing::list_dir(places.out).empty());
  }
}

// Once card mode holds its folder, what happens to the folder's path no
// longer matters: each font is made, written and renamed through the held
// folder, and a file at a font's name that is not a regular one stays.
TEST(Replacement, WritesGoThroughTheHeldFolderWhateverItsPathNamesSince_NeedsPosixFiles) {
  const struct {
    const char* what;
    std::function<void(const Places&, const std::string& folder, const std::string& moved)> swap;
    std::string failure;  // "{font}" stands for the font's path; empty: written
  } cases[] = {
      {"nothing changed", [](const Places&, const std::string&, const std::string&) {}, ""},
      {"the folder moved and a link to the user's folder put in its place",
       [](const Places& p, const std::string& folder, const std::string& moved) {
         std::filesystem::rename(folder, moved);
         std::filesystem::create_directory_symlink(p.out, folder);
       },
       ""},
      {"the folder moved and another folder made in its place",
       [](const Places&, const std::string& folder, const std::string& moved) {
         std::filesystem::rename(folder, moved);
         std::filesystem::create_directory(folder);
       },
       ""},
      {"a link to the user's file at the font's name",
       [](const Places& p, const std::string& folder, const std::string&) {
         std::filesystem::create_symlink(p.victim, path_join(folder, "font.bdf"));
       },
       "open {font}: not a regular file, so it is not replaced"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Places places;
    const std::string folder = places.root.file("card-fonts");
    const std::string moved = places.root.file("moved");
    const std::string font = path_join(folder, "font.bdf");
    const FileHandle held = make_own_folder(folder);
    c.swap(places, folder, moved);
    const std::string victim_before = testing::path_state(places.victim);
    std::string failure;
    try {
      BufferedWriter writer(begin_replacement_in(held, folder, "font.bdf"), font);
      writer.write("the font");
      writer.close();
    } catch (const Failure& caught) {
      failure = caught.text();
    }
    release_file(held);
    const std::string real = std::filesystem::exists(moved) ? moved : folder;
    std::string expected = c.failure;
    if (const std::size_t at = expected.find("{font}"); at != std::string::npos) expected.replace(at, 6, font);
    EXPECT_EQ(failure, expected);
    // The font, or the link left as it was: no new file beside it either way.
    EXPECT_EQ(testing::list_dir(real), std::vector<std::string>{"font.bdf"});
    if (expected.empty()) {
      EXPECT_EQ(read_file(path_join(real, "font.bdf")), "the font");
    }
    EXPECT_TRUE(testing::list_dir(places.out).empty());
    EXPECT_EQ(testing::path_state(places.victim), victim_before);
    if (real != folder && std::filesystem::is_directory(folder) && !std::filesystem::is_symlink(folder)) {
      EXPECT_TRUE(testing::list_dir(folder).empty());
    }
  }
}
#endif

}  // namespace
}  // namespace dotkiln
