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

void make_own_folder(const std::string& path) {
  const std::wstring wide_path = wide_from_utf8(path);
  if (CreateDirectoryW(wide_path.c_str(), nullptr)) return;
  const DWORD error = GetLastError();
  if (error != ERROR_ALREADY_EXISTS) throw_windows_failure("open", path, error);
  // A junction or link made there since the checks is not taken.
  const DWORD attributes = GetFileAttributesW(wide_path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    throw Failure{"open", path, "appeared during the run, and is no folder of dotkiln's"};
}

}  // namespace dotkiln
