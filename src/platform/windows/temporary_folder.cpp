#include "platform/temporary_folder.hpp"

#include <windows.h>

#include <cwctype>

#include "platform/wide_text.hpp"

namespace dotkiln {

bool is_in_temporary_folder(const std::string& folder) {
  wchar_t temporary[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
  if (length == 0 || length > MAX_PATH) return false;
  const std::wstring wide = wide_from_utf8(folder);
  if (wide.size() < length) return false;
  // Windows folders differ by case only in what is shown.
  for (DWORD i = 0; i < length; ++i) {
    if (std::towlower(wide[i]) != std::towlower(temporary[i])) return false;
  }
  return true;
}

}  // namespace dotkiln
