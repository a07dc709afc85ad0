// Stands in for potrace, FontForge and ttx in the Windows program tests. Each
// copy takes its name from its own file name (potrace.exe is "potrace"),
// writes a line to standard output and one to standard error, and
//   - appends that name and then each argument as "<argument>", one a line,
//     UTF-8, to the file that DOTKILN_STAND_IN_LOG names;
//   - appends the length of its command line in UTF-16 units, without the
//     terminating null, one a line, to the file DOTKILN_STAND_IN_LENGTHS
//     names, when that is set;
//   - as ttx with "-t OS/2 -o DUMP", writes a one-line OS/2 dump to DUMP, and
//     with "-m FONT -o OUTPUT DUMP" a stand-in font to OUTPUT;
//   - as fontforge with "-script SCRIPT", writes a stand-in font where the
//     script's Generate line says;
//   - with DOTKILN_STAND_IN_WAIT_<NAME> set, appends its process id and a
//     line feed to the file that names and waits until it is ended;
//   - exits with the status DOTKILN_STAND_IN_EXIT_<NAME> gives, in decimal or
//     0x hexadecimal (0 without it).
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

// The runtime would otherwise expand wildcards in the arguments, and the
// tests want the arguments exactly as they were passed.
extern "C" {
int _dowildcard = 0;
}

namespace {

std::string utf8_from_wide(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

std::wstring environment_value(const std::wstring& name) {
  const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), size);
  value.resize(length);
  return value;
}

bool append_to(const std::wstring& path, const std::string& text, bool truncate = false) {
  const HANDLE file =
      CreateFileW(path.c_str(), truncate ? GENERIC_WRITE : FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, truncate ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL done = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return done && written == text.size();
}

void say(DWORD stream, const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(stream), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring own_name() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  std::wstring name(path, length);
  const std::size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  for (wchar_t& letter : name) letter = static_cast<wchar_t>(std::towlower(letter));
  return name;
}

std::wstring wide_from_utf8(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

std::string read_all(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) text.append(buffer, count);
  CloseHandle(file);
  return text;
}

// The value of the first argument of the script's Generate call: string
// literals ("..." with \\, \" and \n) and Chr(N) joined by +.
std::string generated_font(const std::string& script) {
  std::size_t at = script.find("\nGenerate(");
  if (at == std::string::npos) return {};
  at += 10;
  std::string value;
  while (at < script.size()) {
    if (script[at] == '"') {
      for (++at; at < script.size() && script[at] != '"'; ++at) {
        if (script[at] == '\\' && at + 1 < script.size()) {
          ++at;
          value += script[at] == 'n' ? '\n' : script[at];
        } else {
          value += script[at];
        }
      }
      ++at;
    } else if (script.compare(at, 4, "Chr(") == 0) {
      const std::size_t end = script.find(')', at);
      if (end == std::string::npos) return {};
      value += static_cast<char>(std::strtol(script.c_str() + at + 4, nullptr, 10));
      at = end + 1;
    } else {
      return value;
    }
    if (at < script.size() && script[at] == '+') ++at;
  }
  return value;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring name = own_name();
  // Chatter on both streams, as the real programs have: it must not reach dotkiln's console.
  say(STD_OUTPUT_HANDLE, utf8_from_wide(name) + " output\n");
  say(STD_ERROR_HANDLE, utf8_from_wide(name) + " message\n");

  std::string record = utf8_from_wide(name);
  record += '\n';
  for (int index = 1; index < argc; ++index) {
    record += '<';
    record += utf8_from_wide(argv[index]);
    record += ">\n";
  }
  const std::wstring log = environment_value(L"DOTKILN_STAND_IN_LOG");
  if (!log.empty() && !append_to(log, record)) return 101;

  const std::wstring lengths = environment_value(L"DOTKILN_STAND_IN_LENGTHS");
  if (!lengths.empty() && !append_to(lengths, std::to_string(std::wcslen(GetCommandLineW())) + "\n")) return 102;

  if (name == L"ttx" && argc == 6 && std::wcscmp(argv[1], L"-t") == 0 && std::wcscmp(argv[3], L"-o") == 0) {
    if (!append_to(argv[4], "    <xAvgCharWidth value=\"500\"/>\n", true)) return 103;
  }
  if (name == L"ttx" && argc == 6 && std::wcscmp(argv[1], L"-m") == 0 && std::wcscmp(argv[3], L"-o") == 0) {
    if (!append_to(argv[4], "font\n", true)) return 104;
  }

  if (name == L"fontforge" && argc >= 3 && std::wcscmp(argv[1], L"-script") == 0) {
    const std::string font = generated_font(read_all(argv[2]));
    if (font.empty() || !append_to(wide_from_utf8(font), "work font\n", true)) return 106;
  }

  std::wstring upper_name = name;
  for (wchar_t& letter : upper_name) letter = static_cast<wchar_t>(std::towupper(letter));
  const std::wstring wait_file = environment_value(L"DOTKILN_STAND_IN_WAIT_" + upper_name);
  if (!wait_file.empty()) {
    // One whole line a copy, appended: the test knows when every copy runs.
    if (!append_to(wait_file, std::to_string(GetCurrentProcessId()) + "\n")) return 105;
    Sleep(INFINITE);
  }

  const std::wstring status_variable = L"DOTKILN_STAND_IN_EXIT_" + upper_name;
  const std::wstring status = environment_value(status_variable);
  return status.empty() ? 0 : static_cast<int>(std::wcstoul(status.c_str(), nullptr, 0));
}
