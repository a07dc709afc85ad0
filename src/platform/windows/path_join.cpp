#include "platform/path_join.hpp"

#include "platform/windows_path.hpp"

namespace dotkiln {

std::string path_join(const std::string& dir, const std::string& name) { return join_windows_path(dir, name); }

std::string clean_path(const std::string& path) { return clean_windows_path(path); }

bool is_relative_path(const std::string& path) {
  auto separator = [](char character) { return character == '\\' || character == '/'; };
  if (!path.empty() && separator(path[0])) return false;
  return !(path.size() >= 3 && path[1] == ':' && separator(path[2]));
}

std::string directory_part(const std::string& path) {
  const std::size_t last = path.find_last_of("\\/");
  if (last != std::string::npos) return path.substr(0, last + 1);
  // "C:*.pbm" names the current folder of drive C:.
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return {};
}

}  // namespace dotkiln
