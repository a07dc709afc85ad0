#pragma once
// What the Windows program tests need around dotkiln.exe: scratch folders
// with any name, files by UTF-8 path, and starting a program with
// CreateProcessW with its streams captured, its own working folder and a
// changed environment. Written against the Windows API alone, so it checks
// the program rather than sharing its code.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace windows_test {

std::wstring wide(const std::string& text);
std::string utf8(const std::wstring& text);
std::filesystem::path path_of(const std::string& utf8_path);
std::string text_of(const std::filesystem::path& path);

// The system's message for a Windows error code, as dotkiln shows it: without
// its full stop, the number after it: "... (Windows error 2)".
std::string system_message(unsigned long error);

// A path from the build (a Unix path when cross-built) as Windows names it.
std::filesystem::path build_path(const std::string& path);

// A fresh folder under the temporary folder, removed with its content at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // A path inside, from UTF-8 text ("a/b" or "a\\b").
  std::filesystem::path operator/(const std::string& relative) const { return path_ / path_of(relative); }

 private:
  std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);  // empty when missing
// Names of the entries of a folder, UTF-8, sorted bytewise.
std::vector<std::string> folder_entries(const std::filesystem::path& folder);

// One argument quoted as the Microsoft C runtime reads it back.
std::string quote_argument(const std::string& argument);

struct Environment {
  // Variables set (or, with an empty value, removed) on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> changes;
};

struct ProgramRun {
  unsigned long status = 0;
  std::string out;
  std::string err;
};

// Starts `program` (a full path) with `args` in `working_folder`, standard
// input on NUL, standard output and error each into a file, and waits for it.
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& working_folder, const Environment& environment = {});

// The same in two steps, so that the test can act on the program while it
// runs. On a console of its own (the tests have none), it can be sent
// Ctrl+C by attaching to that console.
class StartedProgram {
 public:
  StartedProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& working_folder, const Environment& environment = {},
                 bool own_console = false);
  ~StartedProgram();  // kills the program if it still runs
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;
  unsigned long id() const { return id_; }
  void* process() const { return process_; }
  // Waits at most `milliseconds` for it to end; false when it runs on.
  bool wait(unsigned long milliseconds, ProgramRun& run);

 private:
  std::filesystem::path out_path_;
  std::filesystem::path err_path_;
  void* process_ = nullptr;
  unsigned long id_ = 0;
};

// Whether the process `id` has ended, waiting at most `milliseconds`.
bool process_ended(unsigned long id, unsigned long milliseconds);

// This process's value of an environment variable, UTF-8.
std::string environment_value(const std::string& name);

}  // namespace windows_test
