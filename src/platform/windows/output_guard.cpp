#include "platform/output_guard.hpp"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/wide_text.hpp"

namespace dotkiln {

namespace {

struct FileIdentity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
};

// The volume and file index of a regular file on disk; nothing for a folder,
// a device (NUL, CON) or a path that does not exist.
bool regular_file_identity(const std::string& path, FileIdentity& identity) {
  if (path.empty()) return false;
  HANDLE file = CreateFileW(wide_from_utf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
                       (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(file);
  if (!regular) return false;
  identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
  return true;
}

}  // namespace

std::optional<std::string> input_as_output_clash(const std::string& output, const char* output_role,
                                                 const std::vector<InputFile>& inputs) {
  FileIdentity output_identity;
  if (!regular_file_identity(output, output_identity)) return std::nullopt;
  for (const InputFile& input : inputs) {
    FileIdentity input_identity;
    if (regular_file_identity(input.path, input_identity) && input_identity.volume == output_identity.volume &&
        input_identity.index_high == output_identity.index_high &&
        input_identity.index_low == output_identity.index_low) {
      return output + ": the " + output_role + " would overwrite the " + input.role + " " + input.path;
    }
  }
  return std::nullopt;
}

bool same_file(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return false;
  FileIdentity first_identity;
  FileIdentity second_identity;
  const bool first_exists = regular_file_identity(first, first_identity);
  const bool second_exists = regular_file_identity(second, second_identity);
  if (first_exists && second_exists)
    return first_identity.volume == second_identity.volume && first_identity.index_high == second_identity.index_high &&
           first_identity.index_low == second_identity.index_low;
  if (first_exists != second_exists) return false;
  std::error_code error;
  const std::filesystem::path first_place = std::filesystem::weakly_canonical(wide_from_utf8(first), error);
  if (error) return false;
  const std::filesystem::path second_place = std::filesystem::weakly_canonical(wide_from_utf8(second), error);
  // Windows file names do not tell letter case apart.
  return !error && CompareStringOrdinal(first_place.c_str(), -1, second_place.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace dotkiln
