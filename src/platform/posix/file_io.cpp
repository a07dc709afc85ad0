#include "platform/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/failure.hpp"

namespace dotkiln {

std::size_t file_size_hint(FileHandle file) {
  struct stat status {};
  if (::fstat(static_cast<int>(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    return static_cast<std::size_t>(status.st_size);
  return 0;
}

FileHandle open_input_file(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw_failure("open", path, errno);
  return descriptor;
}

std::size_t read_some(FileHandle file, const std::string& path, char* data, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(static_cast<int>(file), data, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) throw_failure("read", path, errno);
  }
}

FileHandle create_output_file(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) throw_failure("open", path, errno);
  return descriptor;
}

void write_all(FileHandle file, const std::string& path, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t count = ::write(static_cast<int>(file), data, size);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw_failure("write", path, errno);
    }
    data += count;
    size -= static_cast<std::size_t>(count);
  }
}

void close_file(FileHandle file, const std::string& path) {
  if (::close(static_cast<int>(file)) != 0) throw_failure("close", path, errno);
}

void release_file(FileHandle file) noexcept { ::close(static_cast<int>(file)); }

std::string replacement_path(const std::string& path) {
  struct stat status {};
  std::string target = path;
  if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    // The link stays; the file it points to gets the new content.
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) return {};
    target = resolved.string();
  }
  if (::stat(target.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return {};
    if (::access(target.c_str(), W_OK) != 0) throw_failure("open", path, errno);
  } else if (errno != ENOENT) {
    return {};
  }
  std::string replacement = target + ".partial";
  const int descriptor = ::open(replacement.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    // A leftover of a run that was killed is ours to reuse.
    if (errno == EEXIST && ::unlink(replacement.c_str()) == 0) return replacement;
    return {};
  }
  ::close(descriptor);
  return replacement;
}

void replace_file(const std::string& replacement, const std::string& path) {
  std::string target = path;
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    std::error_code error;
    target = std::filesystem::weakly_canonical(path, error).string();
  }
  if (::stat(target.c_str(), &status) == 0) {
    // A device or FIFO keeps its place: renaming over it would destroy it.
    if (!S_ISREG(status.st_mode)) throw Failure{"rename", path, "not a regular file, so it is not replaced"};
    // The new version keeps the permission bits of the one it replaces.
    ::chmod(replacement.c_str(), status.st_mode & 07777);
  }
  if (::rename(replacement.c_str(), target.c_str()) != 0) throw_failure("rename", path, errno);
}

void remove_file(const std::string& path) noexcept { ::unlink(path.c_str()); }

std::string make_temporary_file(const std::string& stem) {
  std::error_code error;
  std::string folder = std::filesystem::temp_directory_path(error).string();
  if (error || folder.empty()) folder = "/tmp";
  std::string pattern = folder + "/" + stem + "-XXXXXX";
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) throw_failure("open", pattern, errno);
  ::close(descriptor);
  return pattern;
}

std::string working_directory() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  return error ? std::string(".") : folder;
}

void check_replaceable(const std::string& path, bool renamed) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  if (!renamed) {
    if (::access(path.c_str(), W_OK) != 0) throw_failure("open", path, errno);
    return;
  }
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) throw_failure("open", path, errno);
}

PathKind path_kind(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? PathKind::missing : PathKind::unknown;
  if (S_ISREG(status.st_mode)) return PathKind::regular;
  if (S_ISCHR(status.st_mode)) return PathKind::character_device;
  if (S_ISDIR(status.st_mode)) return PathKind::directory;
  return PathKind::other;
}

PathState path_state(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return PathState::exists;
  return errno == ENOENT ? PathState::missing : PathState::unknown;
}

bool make_directories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return !error;
}

std::vector<std::string> list_directory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entry(path, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
    names.push_back(entry->path().filename().string());
  if (error && error != std::errc::no_such_file_or_directory) throw Failure{"list", path, error.message()};
  return names;
}

}  // namespace dotkiln
