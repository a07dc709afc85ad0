/*
 * Applies Windows path rules behind the platform-neutral path calls, leaving joining and cleaning
 * to the shared text functions.
 */
#include "platform/path_join.hpp"

#include "platform/windows_path.hpp"

namespace dotkiln {

std::string path_join(const std::string& dir, const std::string& name) { return join_windows_path(dir, name); }

std::string clean_path(const std::string& path) { return clean_windows_path(path); }

bool is_relative_path(const std::string& path) {
  auto separator = [](char character) { return character == '\\' || character == '/'; };
  if (!path.empty() && separator(path[0])) return false;
  // C:x still depends on that drive's current folder, so it counts as relative.
  return !(path.size() >= 3 && starts_with_drive(path) && separator(path[2]));
}

}  // namespace dotkiln
