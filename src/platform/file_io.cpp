/*
 * Reads whole files, creates outputs, tests paths and makes folders through POSIX calls and
 * std::filesystem. Failures come back as return values; reading and creating also fill the
 * caller's error string, which stays untouched on success.
 */
#include "platform/file_io.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace dotkiln {

std::string file_error_text(const std::string& operation, const std::string& path, int error_number) {
  return operation + " " + path + ": " + std::strerror(error_number);
}

bool read_whole_file(const std::string& path, std::string& out, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = file_error_text("open", path, errno);
    return false;
  }
  out.clear();
  struct stat st {};
  // The size only saves reallocations: a pipe, or a file that grows meanwhile, is still read until
  // read returns 0.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Built before the close, which may change errno.
      error = file_error_text("read", path, errno);
      ::close(fd);
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

int create_output_file(const std::string& path, std::string& error) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) error = file_error_text("open", path, errno);
  return fd;
}

PathState path_state(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return PathState::exists;
  // Only ENOENT proves absence; a folder that may not be searched (EACCES) gives unknown.
  return errno == ENOENT ? PathState::missing : PathState::unknown;
}

bool make_directories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The error code decides, since create_directories also returns false when the folder was
  // already there.
  return !ec;
}

}  // namespace dotkiln
