#include "platform/windows/system_error.hpp"

#include <cerrno>
#include <windows.h>

#include "platform/failure.hpp"
#include "platform/wide_text.hpp"

namespace dotkiln {

// The errno of the common errors; their strerror text is the same as glibc's.
static int errno_of(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
      return ENOEXEC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    default:
      return 0;
  }
}

std::string windows_error_reason(unsigned long error) {
  // A font viewer, an editor, or Windows itself for an installed font holds the file.
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
    return "in use by another program (close it, or uninstall the font, and run again)";
  if (const int number = errno_of(error)) return error_reason(number);
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = length > 0 ? utf8_from_wide({text, length}) : std::string();
  if (text != nullptr) LocalFree(text);
  // The system's text ends with a full stop and a line break.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' ||
                             reason.back() == '.'))
    reason.pop_back();
  // The number tells a reader what the words may not.
  return (reason.empty() ? std::string("error") : reason) + " (Windows error " + std::to_string(error) + ")";
}

void throw_windows_failure(std::string operation, std::string path, unsigned long error) {
  throw Failure{std::move(operation), std::move(path), windows_error_reason(error)};
}

}  // namespace dotkiln
