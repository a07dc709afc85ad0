/*
 * Runs a program as a child process with its output captured in temporary files, and supplies the
 * text, path and file helpers around that. Strings are UTF-8 outside and are converted to UTF-16
 * where they reach the Windows API. Starting a program quotes its arguments, merges the
 * environment changes and hands over inheritable file handles; waiting then reads the two files
 * back once the process has ended. The process handle and both files belong to the started object,
 * whose destructor ends the process before deleting them.
 */
#include "harness.hpp"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <fstream>
#include <map>
#include <stdexcept>

namespace windows_test {

namespace {

std::runtime_error system_error(const std::string& what) {
  return std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

// Closes a handle when it goes.
struct Handle {
  HANDLE value = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE handle) : value(handle) {}
  ~Handle() {
    // CreateFileW reports failure as INVALID_HANDLE_VALUE while other calls return null, so
    // neither is closed.
    if (value != INVALID_HANDLE_VALUE && value != nullptr) CloseHandle(value);
  }
  // A copy would close the same handle a second time.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

HANDLE inheritable_file(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
  const HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw system_error("opening " + utf8(path.wstring()));
  return file;
}

// Used for map keys only: Windows ignores case in variable names, so "Path" and "PATH" have to
// meet in one entry.
std::wstring upper(std::wstring text) {
  for (wchar_t& letter : text) letter = static_cast<wchar_t>(std::towupper(letter));
  return text;
}

// This process's environment with `changes` applied, as the block CreateProcessW takes.
std::wstring environment_block(const Environment& environment) {
  std::map<std::wstring, std::wstring> variables;  // by upper-case name: name=value
  const LPWCH strings = GetEnvironmentStringsW();
  // The block is a run of null-terminated strings closed by an empty one, so each step skips the
  // text and its null.
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    const std::wstring text(entry);
    // Entries like "=C:=C:\dir" keep a leading '='; the name ends at the next one.
    const std::size_t equals = text.find(L'=', 1);
    if (equals == std::wstring::npos) continue;
    // The key is upper case but the entry keeps its own spelling: "Path=C:\x" is stored whole
    // under "PATH", and a later change to "PATH" replaces it instead of adding a second variable.
    variables[upper(text.substr(0, equals))] = text;
  }
  FreeEnvironmentStringsW(strings);
  for (const auto& [name, value] : environment.changes) {
    const std::wstring wide_name = wide(name);
    if (value.empty())
      variables.erase(upper(wide_name));
    else
      variables[upper(wide_name)] = wide_name + L"=" + wide(value);
  }
  std::wstring block;
  for (const auto& [name, entry] : variables) block += entry + L'\0';
  block += L'\0';
  return block;
}

// The process id separates processes running at the same time, the counter the calls within one.
// In process 1234 the first started program gets dotkiln-out-1234-0 and dotkiln-err-1234-1, if
// nothing drew a number before.
std::filesystem::path unique_temporary_path(const std::wstring& stem) {
  static std::atomic<unsigned> counter{0};
  return std::filesystem::temp_directory_path() /
         (stem + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++));
}

}  // namespace

std::wstring wide(const std::string& text) {
  // MultiByteToWideChar fails on a length of 0, which would be reported below as text that is not
  // UTF-8.
  if (text.empty()) return {};
  // The first call only measures. With an explicit length the size counts no terminating null, so
  // the result has exactly the text's units.
  const int size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size == 0) throw std::runtime_error("not UTF-8: " + text);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

std::string system_message(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 ? utf8(std::wstring(text, length)) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                              message.back() == '.'))
    message.pop_back();
  return message + " (Windows error " + std::to_string(error) + ")";
}

std::filesystem::path path_of(const std::string& utf8_path) { return std::filesystem::path(wide(utf8_path)); }

std::string text_of(const std::filesystem::path& path) { return utf8(path.wstring()); }

std::filesystem::path build_path(const std::string& path) {
  std::string windows_path = path;
  std::replace(windows_path.begin(), windows_path.end(), '/', '\\');
  // Wine shows the Unix root as drive Z:.
  if (!path.empty() && path.front() == '/') windows_path = "Z:" + windows_path;
  return path_of(windows_path);
}

ScratchFolder::ScratchFolder() {
  // A folder left by an earlier process of the same number is not reused.
  do path_ = unique_temporary_path(L"dotkiln-windows");
  while (!std::filesystem::create_directory(path_));
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + text_of(path));
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(text_of(entry.path().filename()));
  // directory_iterator promises no order, so sorting is what makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string quote_argument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char character : argument) {
    // Backslashes are held back until the next character shows what they mean. Before a quote they
    // are doubled and one more escapes the quote, so a\"b c becomes "a\\\"b c"; before anything
    // else they stay as they are.
    if (character == '\\') {
      ++backslashes;
      continue;
    }
    if (character == '"')
      quoted.append(backslashes * 2 + 1, '\\');
    else
      quoted.append(backslashes, '\\');
    quoted += character;
    backslashes = 0;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

StartedProgram::StartedProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                               const std::filesystem::path& working_folder, const Environment& environment,
                               bool own_console)
    : out_path_(unique_temporary_path(L"dotkiln-out")), err_path_(unique_temporary_path(L"dotkiln-err")) {
  // These close when the constructor ends, also by an exception; the child keeps its own inherited
  // copies.
  Handle input(inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING));
  Handle output(inheritable_file(out_path_, GENERIC_WRITE, CREATE_ALWAYS));
  Handle error(inheritable_file(err_path_, GENERIC_WRITE, CREATE_ALWAYS));

  std::string command_line = "\"";
  command_line += text_of(program);
  command_line += '"';
  for (const std::string& argument : args) {
    command_line += ' ';
    command_line += quote_argument(argument);
  }
  std::wstring wide_command_line = wide(command_line);
  std::wstring block = environment_block(environment);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.value;
  startup.hStdOutput = output.value;
  startup.hStdError = error.value;
  PROCESS_INFORMATION process{};
  // The block is UTF-16; without CREATE_UNICODE_ENVIRONMENT it would be read as ANSI text.
  const DWORD flags = CREATE_UNICODE_ENVIRONMENT | (own_console ? CREATE_NEW_CONSOLE : 0);
  if (!CreateProcessW(program.c_str(), wide_command_line.data(), nullptr, nullptr, TRUE, flags, block.data(),
                      working_folder.c_str(), &startup, &process)) {
    throw system_error("starting " + text_of(program));
  }
  CloseHandle(process.hThread);
  // While this handle stays open Windows does not give the process id to another process, so id_
  // keeps naming this one.
  process_ = process.hProcess;
  id_ = process.dwProcessId;
}

StartedProgram::~StartedProgram() {
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    // TerminateProcess returns before the process is gone, and files it still holds open cannot be
    // deleted below.
    WaitForSingleObject(process_, 10000);
  }
  CloseHandle(process_);
  std::error_code ignored;
  std::filesystem::remove(out_path_, ignored);
  std::filesystem::remove(err_path_, ignored);
}

bool StartedProgram::wait(unsigned long milliseconds, ProgramRun& run) {
  // On a timeout run is left untouched and the process goes on, so the caller may wait again.
  if (WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0) return false;
  DWORD status = 0;
  GetExitCodeProcess(process_, &status);
  run.status = status;
  run.out = read_file(out_path_);
  run.err = read_file(err_path_);
  return true;
}

ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& working_folder, const Environment& environment) {
  StartedProgram started(program, args, working_folder, environment);
  ProgramRun run;
  started.wait(INFINITE, run);
  return run;
}

bool process_ended(unsigned long id, unsigned long milliseconds) {
  // An ended process can still be opened while someone holds a handle to it; the wait then
  // succeeds at once.
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (process == nullptr) return true;  // no such process any more
  const bool ended = WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

std::string environment_value(const std::string& name) {
  const std::wstring wide_name = wide(name);
  // This size includes the terminating null, while the second call returns the length without it:
  // for "C:\x" 5, then 4, and the resize drops the null. An unset variable and an empty one both
  // give an empty string.
  const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(wide_name.c_str(), value.data(), size));
  return utf8(value);
}

}  // namespace windows_test
