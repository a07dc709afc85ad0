#include "platform/output_guard.hpp"

#include <windows.h>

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

}  // namespace dotkiln
