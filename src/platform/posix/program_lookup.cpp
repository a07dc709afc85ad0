#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/failure.hpp"
#include "platform/process_start.hpp"

namespace dotkiln {

namespace {

// 0 when `path` is a file this user may start, else the error starting it gives.
int start_error(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return errno;
  if (!S_ISREG(status.st_mode) || ::access(path.c_str(), X_OK) != 0) return EACCES;
  return 0;
}

}  // namespace

// Looked up as posix_spawnp looks: in each folder of PATH (an empty entry is
// the working directory), or in the system's default path without PATH.
void check_program(const std::string& program) {
  if (program.empty()) throw_failure("cannot start", program, ENOENT);
  if (program.find('/') != std::string::npos) {
    if (const int error = start_error(program); error != 0) throw_failure("cannot start", program, error);
    return;
  }
  const char* variable = std::getenv("PATH");
  const std::string search = variable != nullptr ? variable : "/bin:/usr/bin";
  int error = ENOENT;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = search.find(':', start);
    const std::string folder = search.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const int found = start_error((folder.empty() ? std::string(".") : folder) + "/" + program);
    if (found == 0) return;
    // As execvp: a file that is there but cannot be started is the reason given.
    if (found == EACCES) error = EACCES;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  throw_failure("cannot start", program, error);
}

}  // namespace dotkiln
