#pragma once
// Helpers shared by the tests: temporary directories, files, running the
// built program as a user would, and catching stops. Paths are UTF-8 text,
// as everywhere in the program.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/path_join.hpp"
#include "platform/stop.hpp"

namespace dotkiln::testing {

// Tests whose behaviour Windows does not have end their names in
// _Needs<What> and begin with: if (on_windows) GTEST_SKIP() << "reason";
#ifdef _WIN32
inline constexpr bool on_windows = true;
#else
inline constexpr bool on_windows = false;
#endif

// A UTF-8 path as the standard library takes it (UTF-16 on Windows), and back.
std::filesystem::path native_path(const std::string& path);
std::string utf8_path(const std::filesystem::path& path);

// The system's words for an error a test provokes: `posix` (strerror's
// text) on POSIX; on Windows the system's own message for `windows_error`,
// with its number, as dotkiln shows it.
std::string system_reason(const std::string& posix, unsigned long windows_error);
// A file or folder that does not exist.
inline std::string missing_file_reason() { return system_reason("No such file or directory", 2); }

// A fresh empty directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // `name` under the directory, after the platform's separator.
  std::string file(const std::string& name) const { return path_ + path_separator + name; }

 private:
  std::string path_;
};

void write_file(const std::string& path, const std::string& content);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
// Names of the entries of a directory, sorted.
std::vector<std::string> list_dir(const std::string& path);

struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
  std::string both;  // standard output and standard error sharing one file
};

// Runs the built dotkiln with `args` in `working_dir`, standard input empty
// (a file of the test's own on POSIX, NUL on Windows). Standard output and standard error are captured apart and, in
// a second run, together.
ProgramResult run_dotkiln_program(const std::vector<std::string>& args, const std::string& working_dir,
                                  bool capture_both = false);

// A copy of the built dotkiln at `program`, as installing puts it somewhere
// else, and a run of it as above.
void copy_dotkiln_to(const std::string& program);
ProgramResult run_program_at(const std::string& program, const std::vector<std::string>& args,
                             const std::string& working_dir);

#ifndef _WIN32
// The same, as a user without special rights, so that a file with no read
// permission really cannot be read: as "nobody" when the tests run as root
// (the working directory then becomes that user's). Windows has no such
// user; there a file is kept from a program by holding it open (HeldOpen).
ProgramResult run_dotkiln_program_unprivileged(const std::vector<std::string>& args, const std::string& working_dir);
#endif

#ifndef _WIN32
// What a path is, its link not followed: "MODE UID BYTES" (the mode's
// permission bits in octal; BYTES "(link)" or "(other)" for what is no
// regular file), or "(nothing)".
std::string path_state(const std::string& path);
// Every entry under `folder`, by its path, with its path_state.
std::map<std::string, std::string> folder_state(const std::string& folder);
// Why the test cannot act as another user (nobody, 65534) here; empty when it can.
std::string no_other_user();
// Runs `command` in the shell as that user; true when it succeeded.
bool as_other_user(const std::string& command);

// How a run is started that a plain run does not show.
struct RunSetting {
  bool output_closed = false;          // standard output a pipe whose reader has gone
  bool errors_with_output = false;     // standard error the same file as standard output
  unsigned long file_size_limit = 0;   // RLIMIT_FSIZE in bytes, 0 for none
  std::vector<std::string> environment = {};  // NAME=VALUE set over the test's own
  // A run still going after this long is killed (status 128 + 9), so a run
  // that would wait for ever fails its test instead of holding it up.
  unsigned safety_seconds = 120;
};
ProgramResult run_dotkiln_program_with(const std::vector<std::string>& args, const std::string& working_dir,
                                       const RunSetting& setting);
#endif

#ifdef _WIN32
// Holds a file open with no sharing, as another program (an editor, a font
// viewer) may on Windows: nobody else can open it while this object lives.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path);
  ~HeldOpen();
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;

 private:
  void* handle_;
};
#endif

// Device nodes of the test's own, made at `path` in its temporary folder:
// the tests run as root, and a fault that renamed over the machine's
// /dev/null would replace it. This header is the one place tests name
// /dev/ paths (the structure test holds them to it). A null device takes
// every write; on a full one every write fails with "No space left on
// device". False where that is not permitted (not root, or Windows).
bool make_null_device(const std::string& path);
bool make_full_device(const std::string& path);
bool is_character_device(const std::string& path);

// What the program itself opens as a started program's standard input:
// tests compare with it and never open it.
inline constexpr const char* program_input_device = "/dev/null";

// Runs `action`, which must end with a stop, and returns that stop.
Stop stop_of(const std::function<void()>& action);

// The lines of `text`, split at line feeds; a last line feed ends the last line.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace dotkiln::testing
