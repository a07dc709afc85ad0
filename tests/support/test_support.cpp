#include "support/test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace dotkiln::testing {

std::filesystem::path native_path(const std::string& path) {
#ifdef _WIN32
  // Given a plain string, the Windows library would read it in the system's narrow code page and
  // garble names outside ASCII; char8_t text is taken as UTF-8.
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
  return std::filesystem::path(path);
#endif
}

std::string utf8_path(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

TempDir::TempDir() {
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // create_directory returns false for a folder that already exists, which leads to another
    // name; other errors throw at once.
    const std::string name = "dotkiln-test-" + std::to_string(random()) + std::to_string(random());
    if (std::filesystem::create_directory(temp / name)) {
      // Private to this user, as mkdtemp makes it; on Windows this only clears read-only.
      std::filesystem::permissions(temp / name, std::filesystem::perms::owner_all);
      path_ = utf8_path(temp / name);
      return;
    }
  }
  throw std::runtime_error("no fresh directory under " + utf8_path(temp));
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(native_path(path_), ec);
}

#ifndef _WIN32
namespace {

// Every run a test starts, and the claims and tool logs a test makes
// in-process, keep their locks and logs in a folder of the test program's
// own, not in the machine's runtime or temporary folder. Here, beside
// TempDir, which every test program links.
struct RuntimeFolder {
  TempDir folder;
  RuntimeFolder() { ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1); }
};
const RuntimeFolder runtime_folder;

}  // namespace
#endif

void write_file(const std::string& path, const std::string& content) {
  // Binary keeps line feeds as they are; text mode on Windows would write each as two bytes.
  std::ofstream out(native_path(path), std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(native_path(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool file_exists(const std::string& path) { return std::filesystem::exists(native_path(path)); }

std::vector<std::string> list_dir(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(native_path(path)))
    names.push_back(utf8_path(entry.path().filename()));
  // The iterator's order is unspecified, so sorting is what lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

void copy_dotkiln_to(const std::string& program) {
  std::filesystem::create_directories(native_path(program).parent_path());
  // Throws if the target already exists.
  std::filesystem::copy_file(native_path(DOTKILN_EXE), native_path(program));
}

Stop stop_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Stop& stop) {
    // Other exceptions are not caught and reach the test framework.
    return stop;
  }
  ADD_FAILURE() << "no stop";
  return Stop{StopKind::error, "(no stop)"};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A line feed at the very end starts no new line: "a\n\nb\n" gives a, an empty line and b, and
  // an empty text gives none.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace dotkiln::testing
