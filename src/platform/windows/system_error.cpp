#include "platform/windows/system_error.hpp"

#include <windows.h>

#include "platform/failure.hpp"
#include "platform/wide_text.hpp"

namespace dotkiln {

std::string windows_error_reason(unsigned long error) {
  // A font viewer, an editor, or Windows itself for an installed font holds the file.
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
    return "in use by another program (close it, or uninstall the font, and run again)";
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
