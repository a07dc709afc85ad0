#include "platform/output_claims.hpp"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/failure.hpp"
#include "platform/wide_text.hpp"
#include "platform/windows/system_error.hpp"

namespace dotkiln {

std::string claim_file(const std::string& path) {
  std::error_code error;
  const std::filesystem::path given(wide_from_utf8(path));
  std::filesystem::path place = std::filesystem::weakly_canonical(std::filesystem::absolute(given, error), error);
  if (error) place = std::filesystem::absolute(given, error);
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error || folder.empty()) folder = L".";
  // "tiles\" and "tiles" are one place; Windows names do not tell letter case apart.
  std::wstring text = place.wstring();
  while (text.size() > 3 && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
  for (wchar_t& character : text) {
    if (character >= L'A' && character <= L'Z') character = static_cast<wchar_t>(character - L'A' + L'a');
  }
  return utf8_from_wide((folder / wide_from_utf8(claim_file_name(utf8_from_wide(text)))).wstring());
}

// A lock file opened with no sharing: the next run cannot open it while
// this one lives, and Windows removes it when the last handle goes.
bool OutputClaims::claim(const std::string& path) {
  const std::string lock = claim_file(path);
  // The link itself, not where it leads: only a plain file is a lock.
  HANDLE file = CreateFileW(wide_from_utf8(lock).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) return false;
    throw_windows_failure("open", lock, error);
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    CloseHandle(file);
    throw Failure{"open", lock, "not a file, so it is no lock of dotkiln's; remove it"};
  }
  held_.emplace_back(reinterpret_cast<FileHandle>(file), lock);
  return true;
}

OutputClaims::~OutputClaims() {
  for (const auto& held : held_) CloseHandle(reinterpret_cast<HANDLE>(held.first));
}

}  // namespace dotkiln
