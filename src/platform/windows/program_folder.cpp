#include "platform/program_folder.hpp"

#include <windows.h>

#include <string>

#include "platform/wide_text.hpp"

namespace dotkiln {

std::string program_folder() {
  // The path may be longer than MAX_PATH: grow the buffer until it fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t last = path.find_last_of(L"\\/");
  return last == std::wstring::npos ? std::string() : utf8_from_wide(path.substr(0, last));
}

}  // namespace dotkiln
