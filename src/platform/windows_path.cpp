#include "platform/windows_path.hpp"

#include <algorithm>
#include <vector>

#include "platform/path_steps.hpp"

namespace dotkiln {

bool starts_with_drive(const std::string& path) {
  const bool letter = path.size() >= 2 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path[1] == ':';
}

bool equal_ignoring_case(const std::string& left, const std::string& right) {
  auto lower = [](char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; };
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(), [&](char one, char other) { return lower(one) == lower(other); });
}

namespace {

constexpr char separator = '\\';

bool is_verbatim(const std::string& path) { return path.rfind("\\\\?\\", 0) == 0; }

bool is_bare_drive(const std::string& path) { return path.size() == 2 && starts_with_drive(path); }

// Length of the volume at the start of a path whose slashes are already
// backslashes: "C:" or "\\server\share" (the share may be missing).
std::size_t volume_length(const std::string& path) {
  if (starts_with_drive(path)) return 2;
  if (path.size() < 3 || path[0] != separator || path[1] != separator || path[2] == separator) return 0;
  std::size_t server_end = path.find(separator, 2);
  if (server_end == std::string::npos) return path.size();
  if (server_end + 1 >= path.size() || path[server_end + 1] == separator) return server_end;
  std::size_t share_end = path.find(separator, server_end + 1);
  return share_end == std::string::npos ? path.size() : share_end;
}

}  // namespace

// Hand-written: std::filesystem::path knows Windows volumes only when built
// for Windows, and its lexically_normal keeps a trailing separator, which the
// join must drop.
std::string clean_windows_path(const std::string& path) {
  if (is_verbatim(path)) return path;
  if (path.empty()) return ".";
  std::string converted = path;
  std::replace(converted.begin(), converted.end(), '/', separator);

  std::size_t volume_end = volume_length(converted);
  const std::string volume = converted.substr(0, volume_end);
  const bool rooted = volume_end < converted.size() && converted[volume_end] == separator;

  const std::vector<std::string> steps = folded_steps(converted, volume_end, separator, rooted);

  std::string result = volume;
  if (rooted) result += separator;
  // "a\..\C:x" must not turn into the drive-relative "C:x".
  if (volume.empty() && !rooted && !steps.empty() && starts_with_drive(steps.front())) result = ".\\";
  result += joined_steps(steps, separator);
  return result.empty() ? "." : result;
}

std::string join_windows_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  // The name's leading separators do not make it rooted, and they must not
  // meet the first part's to form a "\\server" start.
  std::string tail = name;
  std::replace(tail.begin(), tail.end(), '/', separator);
  tail.erase(0, tail.find_first_not_of(separator));
  if (is_verbatim(dir)) {
    if (tail.empty()) return dir;
    return dir.back() == separator ? dir + tail : dir + separator + tail;
  }
  const std::string head = clean_windows_path(dir);
  if (tail.empty()) return head;
  // "C:" + "a" must stay relative to the drive's current folder, not "C:\a".
  if (is_bare_drive(head) || head.back() == separator) return clean_windows_path(head + tail);
  return clean_windows_path(head + separator + tail);
}

}  // namespace dotkiln
