// Running the built program on Windows: CreateProcessW with the standard
// handles redirected to files, and the wide-character file API.
#include "support/test_support.hpp"

#include <windows.h>

#include <stdexcept>
#include <string_view>

#include "platform/wide_text.hpp"
#include "platform/windows_command_line.hpp"

namespace dotkiln::testing {

namespace {

// An inheritable handle on `path`, for the child's standard streams.
HANDLE inheritable_file(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE file = CreateFileW(wide_from_utf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                            disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  return file;
}

// Starts `program` with `args` in `working_dir` and waits for it; standard
// error shares standard output's handle when both paths are the same.
int start_and_wait(const std::string& program, const std::vector<std::string>& args, const std::string& working_dir,
                   const std::string& out_path, const std::string& err_path) {
  HANDLE input = inheritable_file("NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE output = inheritable_file(out_path, GENERIC_WRITE, CREATE_ALWAYS);
  // One handle means one file position, so the two streams land in the file in the order written.
  // Opening the same path twice would give each stream its own position, starting at 0, and they
  // would overwrite each other.
  HANDLE error = err_path == out_path ? output : inheritable_file(err_path, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  // CreateProcessW may write into its command line, so it gets a modifiable buffer.
  std::wstring command_line = wide_from_utf8(windows_command_line(program, args));
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(wide_from_utf8(program).c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, wide_from_utf8(working_dir).c_str(), &startup, &process);
  // Read before the CloseHandle calls, which can replace the thread's last error.
  const DWORD start_error = GetLastError();
  CloseHandle(input);
  CloseHandle(output);
  if (error != output) CloseHandle(error);
  // Thrown only after the files are closed, so a failed start leaves none of them open; there are
  // no process handles to close then.
  if (!started) throw std::runtime_error("cannot start " + program + ": error " + std::to_string(start_error));
  DWORD status = 0;
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  // A status above INT_MAX turns negative: 0xC0000005 becomes -1073741819.
  return static_cast<int>(status);
}

}  // namespace

ProgramResult run_dotkiln_program(const std::vector<std::string>& args, const std::string& working_dir,
                                  bool capture_both) {
  TempDir capture;
  ProgramResult result;
  result.status = start_and_wait(DOTKILN_EXE, args, working_dir, capture.file("out"), capture.file("err"));
  result.out = read_file(capture.file("out"));
  result.err = read_file(capture.file("err"));
  // The program runs a second time, with both streams in one file, so whatever it does in
  // working_dir happens twice. The second exit status is dropped; status, out and err stay those
  // of the first run.
  if (capture_both) {
    start_and_wait(DOTKILN_EXE, args, working_dir, capture.file("both"), capture.file("both"));
    result.both = read_file(capture.file("both"));
  }
  return result;
}

ProgramResult run_program_at(const std::string& program, const std::vector<std::string>& args,
                             const std::string& working_dir) {
  TempDir capture;
  ProgramResult result;
  result.status = start_and_wait(program, args, working_dir, capture.file("out"), capture.file("err"));
  result.out = read_file(capture.file("out"));
  result.err = read_file(capture.file("err"));
  return result;
}

// Share mode 0 makes other attempts to open the file fail with a sharing violation until the
// destructor closes the handle. OPEN_ALWAYS creates a missing file and keeps the content of an
// existing one.
HeldOpen::HeldOpen(const std::string& path)
    : handle_(CreateFileW(wide_from_utf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
  if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path + " open");
}

HeldOpen::~HeldOpen() { CloseHandle(handle_); }

std::string system_reason(const std::string&, unsigned long windows_error) {
  wchar_t* text = nullptr;
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the call store a pointer to a buffer it allocates, hence
  // the cast of text's address; LocalFree must release that buffer.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      windows_error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = length > 0 ? utf8_from_wide({text, length}) : std::string();
  if (text != nullptr) LocalFree(text);
  // System messages end in a full stop and a line break: "not found.\r\n" loses its last three
  // characters, so the number can follow on the same line.
  while (!reason.empty() && std::string_view("\r\n .").find(reason.back()) != std::string_view::npos)
    reason.pop_back();
  return reason + " (Windows error " + std::to_string(windows_error) + ")";
}

bool make_null_device(const std::string&) { return false; }

bool make_full_device(const std::string&) { return false; }

bool is_character_device(const std::string&) { return false; }

}  // namespace dotkiln::testing
