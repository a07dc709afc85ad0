#include "platform/path_join.hpp"

#include <vector>

namespace dotkiln {

// POSIX rules: '/' separates. Windows has its own join beside this one.
static constexpr char separator = '/';

// Hand-written: std::filesystem::path::lexically_normal keeps a trailing
// separator and treats a leading ".." differently, so it cannot give the
// required results.
std::string clean_path(const std::string& path) {
  if (path.empty()) return ".";
  bool rooted = path[0] == separator;
  std::vector<std::string> steps;
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t j = path.find(separator, i);
    if (j == std::string::npos) j = path.size();
    std::string step = path.substr(i, j - i);
    i = j + 1;
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      if (!steps.empty() && steps.back() != "..") {
        steps.pop_back();
      } else if (!rooted) {
        steps.push_back(step);
      }
      continue;  // ".." above the root stays at the root
    }
    steps.push_back(std::move(step));
  }
  std::string result = rooted ? std::string(1, separator) : std::string();
  for (std::size_t k = 0; k < steps.size(); ++k) {
    if (k > 0) result += separator;
    result += steps[k];
  }
  if (result.empty()) return ".";
  return result;
}

std::string path_join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return clean_path(dir + separator + name);
}

bool is_relative_path(const std::string& path) { return path.empty() || path[0] != separator; }

std::string directory_part(const std::string& path) {
  const std::size_t last = path.rfind(separator);
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

}  // namespace dotkiln
