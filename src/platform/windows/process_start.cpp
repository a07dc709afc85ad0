#include "platform/process_start.hpp"

#include <windows.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "platform/failure.hpp"
#include "platform/windows/interrupt_state.hpp"
#include "platform/wide_text.hpp"
#include "platform/windows/system_error.hpp"
#include "platform/windows_command_line.hpp"
#include "platform/windows_path.hpp"

namespace dotkiln {

namespace {

std::string environment_variable(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return utf8_from_wide(value);
}

bool is_file(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wide_from_utf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Windows runs a .bat or .cmd file through cmd.exe.
bool is_batch_file(const std::string& file) {
  return file.size() >= 4 && (equal_ignoring_case(file.substr(file.size() - 4), ".bat") ||
                              equal_ignoring_case(file.substr(file.size() - 4), ".cmd"));
}

// The program file to start: looked up as the Windows shell does, but never
// in the current folder unless PATH names it.
std::string program_file(const std::string& program) {
  const std::string path_variable = environment_variable(L"PATH");
  const std::string extensions = environment_variable(L"PATHEXT");
  if (std::optional<std::string> found = find_windows_program(program, path_variable, extensions, is_file)) {
    // Windows runs a batch file through cmd.exe, which would read every
    // argument (a tile path with % or &) as shell text.
    if (is_batch_file(*found))
      throw Failure{"cannot start", program,
                    "it is a batch file, which Windows runs through cmd.exe; name the program itself"};
    return *found;
  }
  std::string reason = windows_error_reason(ERROR_FILE_NOT_FOUND);
  // Said as the configuration file writes it, and never for a batch file, which would be refused.
  std::optional<std::string> local = found_only_in_current_folder(program, path_variable, extensions, is_file);
  if (local && !is_batch_file(*local)) {
    std::string json = "\"";
    for (const char character : *local) json += character == '\\' ? std::string("\\\\") : std::string(1, character);
    reason += " (the current folder is not searched; to use the one there, write " + json + "\")";
  }
  throw Failure{"cannot start", program, reason};
}

// Owns a handle so that a failure cannot leak it.
struct OwnedHandle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~OwnedHandle() {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

HANDLE open_null_device(DWORD access) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
}

HANDLE open_log(const std::string& path) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(wide_from_utf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

RunningProgram start_program(const std::string& program, const std::vector<std::string>& args,
                             const std::string& output_log, const InterruptWatch* interrupts) {
  const std::string file = program_file(program);
  std::string command_line;
  try {
    command_line = windows_command_line(program, args);
  } catch (const std::invalid_argument&) {
    throw Failure{"cannot start", program, "a program name cannot hold a double quote"};
  }
  std::wstring wide_command_line = wide_from_utf8(command_line);

  OwnedHandle null_input{open_null_device(GENERIC_READ)};
  OwnedHandle child_output{output_log.empty() ? open_null_device(GENERIC_WRITE) : open_log(output_log)};
  if (null_input.handle == INVALID_HANDLE_VALUE || child_output.handle == INVALID_HANDLE_VALUE)
    throw_windows_failure("cannot start", program, GetLastError());

  // The child inherits these two handles and no other, so a program that
  // leaves something running cannot hold the caller's output open.
  HANDLE inherited[] = {null_input.handle, child_output.handle};
  SIZE_T list_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
  std::vector<char> list_memory(list_size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &list_size))
    throw_windows_failure("cannot start", program, GetLastError());
  struct AttributeListOwner {
    LPPROC_THREAD_ATTRIBUTE_LIST list;
    ~AttributeListOwner() { DeleteProcThreadAttributeList(list); }
  } attribute_owner{attributes};
  if (!UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited,
                                 nullptr, nullptr))
    throw_windows_failure("cannot start", program, GetLastError());

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = null_input.handle;
  startup.StartupInfo.hStdOutput = child_output.handle;
  startup.StartupInfo.hStdError = child_output.handle;
  startup.lpAttributeList = attributes;

  // Started suspended, so that it is in the job before it can start anything.
  const DWORD flags = EXTENDED_STARTUPINFO_PRESENT | (interrupts != nullptr ? CREATE_SUSPENDED : 0);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(wide_from_utf8(file).c_str(), wide_command_line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                      nullptr, &startup.StartupInfo, &process))
    throw_windows_failure("cannot start", program, GetLastError());
  OwnedHandle thread{process.hThread};
  if (interrupts != nullptr) {
    const InterruptState& state = interrupts->state();
    DWORD error = state.job_error;
    if (state.job != nullptr && !AssignProcessToJobObject(state.job, process.hProcess)) error = GetLastError();
    if (state.job == nullptr || error != 0) {
      TerminateProcess(process.hProcess, 1);
      CloseHandle(process.hProcess);
      throw_windows_failure("cannot start", program, error);
    }
    ResumeThread(process.hThread);
  }
  return {reinterpret_cast<std::intptr_t>(process.hProcess), program};
}

ProgramEnd wait_program(const RunningProgram& running, const InterruptWatch* interrupts) {
  const auto process = reinterpret_cast<HANDLE>(running.id);
  const HANDLE events[] = {process, interrupts != nullptr ? interrupts->state().event : nullptr};
  const DWORD count = events[1] != nullptr ? 2 : 1;
  const DWORD which = WaitForMultipleObjects(count, events, FALSE, INFINITE);
  // The program runs on; its caller ends it.
  if (which == WAIT_OBJECT_0 + 1) interrupted_stop();
  OwnedHandle owned{process};
  DWORD status = 0;
  if (which == WAIT_FAILED || !GetExitCodeProcess(process, &status))
    throw_windows_failure("cannot wait for", running.program, GetLastError());
  // Crashes end with NTSTATUS values such as 0xC0000005: shown as the unsigned number they are.
  return {false, static_cast<std::int64_t>(status)};
}

void end_program(const RunningProgram& running) noexcept {
  const auto process = reinterpret_cast<HANDLE>(running.id);
  // The status a console program gets from Ctrl+C; what it started goes with the job.
  TerminateProcess(process, STATUS_CONTROL_C_EXIT);
  WaitForSingleObject(process, 5000);
  CloseHandle(process);
}

ProgramEnd run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& output_log) {
  return wait_program(start_program(program, args, output_log));
}

std::string exit_status_text(std::int64_t status) { return windows_exit_status_text(status); }

// Windows programs end by no signal; only the POSIX build reports one.
std::string signal_text(std::int64_t number) { return "signal " + std::to_string(number); }

unsigned processor_count() {
  SYSTEM_INFO information{};
  GetSystemInfo(&information);
  return information.dwNumberOfProcessors > 0 ? information.dwNumberOfProcessors : 1;
}

std::size_t argument_cost(const std::string& argument) { return windows_argument_cost(argument); }

std::size_t argument_budget(const std::string& program, const std::vector<std::string>& fixed_args) {
  std::size_t used = 0;
  try {
    used = windows_command_line(program, fixed_args).size() + 1;  // and the terminating null
  } catch (const std::invalid_argument&) {
    return 0;  // such a program cannot be started at all; run_program says why
  }
  const std::size_t limit = windows_command_line_budget();
  return limit > used ? limit - used : 0;
}

void check_program(const std::string& program) { program_file(program); }

}  // namespace dotkiln
