/*
 * Tells where paths lead, so that a run can find out whether two names mean one file and whether
 * an output's folder is there or will be. Existing files are compared by volume serial number and
 * file index. Places that may not exist yet are resolved as far as they do and compared without
 * regard to letter case. None of these questions changes anything on disk.
 */
#include "platform/output_guard.hpp"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/file_io.hpp"
#include "platform/wide_text.hpp"

namespace dotkiln {

std::optional<FileIdentity> file_identity(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // No access rights are asked for, so a file that another program holds open without sharing can
  // still be identified. A folder does not open with these flags and gets no identity.
  HANDLE file = CreateFileW(wide_from_utf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
                       (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(file);
  if (!regular) return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

// Links on Windows need a right most users lack; a dangling one is not looked for.
bool is_dangling_link(const std::string&) { return false; }

bool is_link(const std::string& path) {
  // The attributes are those of the link itself, not of its target. Any reparse point counts, so a
  // junction is a link here too.
  const DWORD attributes = GetFileAttributesW(wide_from_utf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Windows folds ".." by the text before any folder is looked at.
std::string resolved_folder(const std::string& path) { return path; }

bool is_folder_or_above(const std::string& path, const std::string& folder) {
  std::error_code error;
  const std::filesystem::path place =
      std::filesystem::weakly_canonical(path.empty() ? L"." : wide_from_utf8(path), error);
  if (error) return false;
  const std::filesystem::path folder_place =
      std::filesystem::weakly_canonical(folder.empty() ? L"." : wide_from_utf8(folder), error);
  if (error) return false;
  auto folder_step = folder_place.begin();
  for (const std::filesystem::path& step : place) {
    // A trailing separator yields an empty last step, which must not count as a folder.
    if (step.empty()) continue;
    while (folder_step != folder_place.end() && folder_step->empty()) ++folder_step;
    // For C:\out against C:\out\tiles every step matches; against C:\output the third step
    // differs. Comparing the text as a prefix would accept both.
    if (folder_step == folder_place.end() ||
        CompareStringOrdinal(folder_step->c_str(), -1, step.c_str(), -1, TRUE) != CSTR_EQUAL)
      return false;
    ++folder_step;
  }
  return true;
}

bool same_file(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return false;
  const std::optional<FileIdentity> first_identity = file_identity(first);
  const std::optional<FileIdentity> second_identity = file_identity(second);
  const bool first_regular = first_identity.has_value();
  const bool second_regular = second_identity.has_value();
  // Hard links to one file match here although their paths differ.
  if (first_regular && second_regular) return *first_identity == *second_identity;
  // Devices and folders are no file of the run's; a path not there yet may
  // still lead to a file once the run has made its folders: compare the places.
  if ((!first_regular && path_state(first) != PathState::missing) ||
      (!second_regular && path_state(second) != PathState::missing))
    return false;
  std::error_code error;
  const std::filesystem::path first_place = std::filesystem::weakly_canonical(wide_from_utf8(first), error);
  if (error) return false;
  const std::filesystem::path second_place = std::filesystem::weakly_canonical(wide_from_utf8(second), error);
  // Windows file names do not tell letter case apart.
  return !error && CompareStringOrdinal(first_place.c_str(), -1, second_place.c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool folder_ready_for(const std::string& path, const std::string& made_folder) {
  std::filesystem::path parent = std::filesystem::path(wide_from_utf8(path)).parent_path();
  // A bare name has an empty parent, and C:a.txt has just C:, so the dot makes them mean the
  // current folder.
  if (parent.empty() || (!parent.has_relative_path() && !parent.has_root_directory())) parent /= L".";
  const DWORD attributes = GetFileAttributesW(parent.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // An absent parent will do if it is made_folder or lies above it: for out\a.png and out\tiles,
  // making the latter also makes out.
  return !made_folder.empty() && is_folder_or_above(utf8_from_wide(parent.wstring()), made_folder);
}

bool lies_in_folder(const std::string& path, const std::string& folder) {
  if (path.empty()) return false;
  std::filesystem::path parent = std::filesystem::path(wide_from_utf8(path)).parent_path();
  if (parent.empty() || (!parent.has_relative_path() && !parent.has_root_directory())) parent /= L".";
  const std::filesystem::path place = std::filesystem::path(folder.empty() ? L"." : wide_from_utf8(folder));
  std::error_code error;
  // This needs both folders to exist; when it fails or finds them different, the resolved places
  // decide.
  if (std::filesystem::equivalent(parent, place, error)) return true;
  const std::filesystem::path parent_place = std::filesystem::weakly_canonical(parent, error);
  if (error) return false;
  const std::filesystem::path folder_place = std::filesystem::weakly_canonical(place, error);
  return !error && CompareStringOrdinal(parent_place.c_str(), -1, folder_place.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace dotkiln
