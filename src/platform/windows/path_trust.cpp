#include "platform/path_trust.hpp"

#include <windows.h>

#include "platform/failure.hpp"
#include "platform/wide_text.hpp"
#include "platform/windows/system_error.hpp"

namespace dotkiln {

// Windows folders take their access rules from the folder above (a user's
// profile, Program Files): no owner and mode bits to read here.
std::string untrusted_part(const std::string&, bool) { return {}; }
std::string foreign_folder(const std::string&) { return {}; }

FileHandle make_own_folder(const std::string& path) {
  const std::wstring wide_path = wide_from_utf8(path);
  const bool made = CreateDirectoryW(wide_path.c_str(), nullptr);
  if (!made && GetLastError() != ERROR_ALREADY_EXISTS) throw_windows_failure("open", path, GetLastError());
  // Held without FILE_SHARE_DELETE, the folder can be neither renamed nor
  // removed while the run writes into it; a junction or link is not taken.
  HANDLE folder = CreateFileW(wide_path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (folder == INVALID_HANDLE_VALUE) throw_windows_failure("open", path, GetLastError());
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(folder, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    CloseHandle(folder);
    throw Failure{"open", path, (made ? std::string("was swapped as the run made it") : std::string("appeared during the run")) +
                                  ", and is no folder of dotkiln's"};
  }
  return reinterpret_cast<FileHandle>(folder);
}

}  // namespace dotkiln
