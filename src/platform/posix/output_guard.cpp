/*
 * Decides by the file system, not by spelling, whether paths lead to one file or folder. Existing
 * files are compared by device and inode; for places not there yet, weakly_canonical resolves the
 * part that exists and cleans the rest as text. A path that cannot be resolved gives false or
 * comes back unchanged.
 */
#include "platform/output_guard.hpp"

#include <sys/stat.h>

#include <cerrno>

#include <filesystem>
#include <system_error>

namespace dotkiln {

std::optional<FileIdentity> file_identity(const std::string& path) {
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  // The device is needed as well, since an inode number is unique only within one file system.
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

bool is_dangling_link(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return false;
  // lstat saw the link itself while stat follows it, so ENOENT here means the target is missing. A
  // loop of links or a denied folder does not count as dangling.
  return ::stat(path.c_str(), &status) != 0 && errno == ENOENT;
}

bool is_link(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::string resolved_folder(const std::string& path) {
  const std::filesystem::path given(path);
  bool climbs = false;
  // Only a ".." needs resolving: after a linked folder it leads to the parent of the link's
  // target, not to the folder the text suggests.
  for (const std::filesystem::path& step : given) climbs = climbs || step == "..";
  if (!climbs) return path;
  std::error_code error;
  std::string place = std::filesystem::weakly_canonical(given, error).string();
  if (error) return path;
  // "tiles/x/.." comes back as "/.../tiles/": the folder, not an empty name in it.
  while (place.size() > 1 && place.back() == '/') place.pop_back();
  return place;
}

// True when the steps of `path` are the first steps of `folder`, or all of them: "/a" is above
// "/a/b", but "/a/b/c" runs out of folder steps and "/ab" differs at the first name. An empty
// argument stands for the working directory.
bool is_folder_or_above(const std::string& path, const std::string& folder) {
  std::error_code error;
  const std::filesystem::path place = std::filesystem::weakly_canonical(path.empty() ? "." : path, error);
  if (error) return false;
  const std::filesystem::path folder_place = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, error);
  if (error) return false;
  auto folder_step = folder_place.begin();
  for (const std::filesystem::path& step : place) {
    if (step.empty()) continue;
    while (folder_step != folder_place.end() && folder_step->empty()) ++folder_step;
    if (folder_step == folder_place.end() || *folder_step != step) return false;
    ++folder_step;
  }
  return true;
}

bool same_file(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return false;
  struct stat first_status {};
  struct stat second_status {};
  const bool first_exists = ::stat(first.c_str(), &first_status) == 0;
  const bool second_exists = ::stat(second.c_str(), &second_status) == 0;
  // Devices and folders are no file of the run's.
  if ((first_exists && !S_ISREG(first_status.st_mode)) || (second_exists && !S_ISREG(second_status.st_mode)))
    return false;
  if (first_exists && second_exists)
    return first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino;
  // A path not there yet may still lead to a file once the run has made its
  // folders ("tiles/../font.ttf"): compare the places.
  std::error_code error;
  const std::filesystem::path first_place = std::filesystem::weakly_canonical(first, error);
  if (error) return false;
  const std::filesystem::path second_place = std::filesystem::weakly_canonical(second, error);
  return !error && first_place == second_place;
}

bool folder_ready_for(const std::string& path, const std::string& made_folder) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) parent = ".";
  struct stat status {};
  if (::stat(parent.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  // A parent that is not there passes only if making `made_folder` creates it on the way: with
  // "out/tiles" to be made, "out" passes and "out/other" does not.
  return !made_folder.empty() && is_folder_or_above(parent.string(), made_folder);
}

bool lies_in_folder(const std::string& path, const std::string& folder) {
  if (path.empty()) return false;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) parent = ".";
  const std::filesystem::path place = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
  std::error_code error;
  // This matches existing folders by identity, however they are spelled or linked. For folders not
  // there yet it cannot say yes, so the resolved places are compared below.
  if (std::filesystem::equivalent(parent, place, error)) return true;
  const std::filesystem::path parent_place = std::filesystem::weakly_canonical(parent, error);
  if (error) return false;
  const std::filesystem::path folder_place = std::filesystem::weakly_canonical(place, error);
  return !error && parent_place == folder_place;
}

}  // namespace dotkiln
