#include "platform/path_join.hpp"

#include "platform/path_steps.hpp"

namespace dotkiln {

// POSIX rules: '/' separates. Windows has its own join beside this one.
static constexpr char separator = '/';

// Hand-written: std::filesystem::path::lexically_normal keeps a trailing
// separator and treats a leading ".." differently, so it cannot give the
// required results.
std::string clean_path(const std::string& path) {
  if (path.empty()) return ".";
  const bool rooted = path[0] == separator;
  std::string result = rooted ? std::string(1, separator) : std::string();
  result += joined_steps(folded_steps(path, 0, separator, rooted), separator);
  return result.empty() ? "." : result;
}

std::string path_join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return clean_path(dir + separator + name);
}

bool is_relative_path(const std::string& path) { return path.empty() || path[0] != separator; }

}  // namespace dotkiln
