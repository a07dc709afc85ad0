#pragma once
// Helpers shared by the tests: temporary directories, files, running the
// built program as a user would, and catching stops.
#include <functional>
#include <string>
#include <vector>

#include "platform/stop.hpp"

namespace dotkiln::testing {

// A fresh empty directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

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

// Runs the built dotkiln with `args` in `working_dir`. Standard output and
// standard error are captured apart and, in a second run, together.
ProgramResult run_dotkiln_program(const std::vector<std::string>& args, const std::string& working_dir,
                                  bool capture_both = false);

// The same, as a user without special rights, so that a file with no read
// permission really cannot be read: as "nobody" when the tests run as root
// (the working directory is then opened to everyone).
ProgramResult run_dotkiln_program_unprivileged(const std::vector<std::string>& args, const std::string& working_dir);

// Runs `action`, which must end with a stop, and returns that stop.
Stop stop_of(const std::function<void()>& action);

// The lines of `text`, split at line feeds; a last line feed ends the last line.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace dotkiln::testing
