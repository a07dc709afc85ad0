#include "platform/file_io.hpp"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string_view>
#include <utility>
#include <system_error>

#include "platform/failure.hpp"
#include "platform/partial_names.hpp"
#include "platform/path_join.hpp"
#include "platform/path_trust.hpp"
#include "platform/posix/private_folder.hpp"

namespace dotkiln {

// Only a hint: pipes, devices, empty files and a failed fstat give 0 too, so 0 does not mean there
// is nothing to read.
std::size_t file_size_hint(FileHandle file) {
  struct stat status {};
  if (::fstat(static_cast<int>(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    return static_cast<std::size_t>(status.st_size);
  return 0;
}

FileHandle open_input_file(const std::string& path) {
  // Without O_NONBLOCK a FIFO waits in open() for a writer, past any interrupt.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) throw_failure("open", path, errno);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int error = errno;
    ::close(descriptor);
    // A folder says so as it always did.
    if (S_ISDIR(status.st_mode)) throw_failure("read", path, EISDIR);
    if (!S_ISREG(status.st_mode) && status.st_mode != 0) throw Failure{"open", path, not_a_file_reason};
    throw_failure("open", path, error);
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

// May return fewer than `size` bytes, and returns 0 at the end of the file, so a caller that wants
// everything must loop until 0. A read interrupted by a signal is repeated.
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
    // One write may take only part of the data: with 10 bytes left and 4 written, the next round
    // starts 4 bytes on with 6 to go.
    data += count;
    size -= static_cast<std::size_t>(count);
  }
}

void close_file(FileHandle file, const std::string& path) {
  if (::close(static_cast<int>(file)) != 0) throw_failure("close", path, errno);
}

void release_file(FileHandle file) noexcept { ::close(static_cast<int>(file)); }

// rename() would replace a link itself and not the file it points to, so a link is resolved first.
// Anything else, or a link that fails to resolve, comes back as given.
std::string rename_target(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return error ? path : resolved.string();
}

namespace {

// The folder of `path` and the name in it.
std::pair<std::string, std::string> folder_and_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The longest name the folder takes; a folder not there yet (the run makes
// it) is taken to be like most.
std::size_t name_limit(const std::string& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

}  // namespace

std::string create_file_beside(const std::string& path, const std::string& suffix) {
  const std::string target = rename_target(path);
  const auto [folder, name] = folder_and_name(target);
  const std::size_t limit = name_limit(folder);
  std::random_device random;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    std::string tag;
    for (std::size_t i = 0; i < partial_tag_size; ++i) tag += partial_tag_letters[random() % partial_tag_letters.size()];
    const std::string partial = partial_file_name(name, tag, suffix, limit);
    if (partial.empty()) throw_failure("open", path, ENAMETOOLONG);
    const std::string file = target.substr(0, target.size() - name.size()) + partial;
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
      ::close(descriptor);
      return file;
    }
    error = errno;
  }
  throw_failure("open", path, error);
}

namespace {

// The permission bits a new version takes from the file it replaces: only
// from a file of the user's own, and never a set-user, set-group or sticky bit.
void keep_permissions(int file, const struct stat& replaced) {
  if (replaced.st_uid == ::geteuid()) ::fchmod(file, replaced.st_mode & 0777);
}

bool same_inode(const struct stat& first, const struct stat& second) {
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A new file with a partial name for `name` in the open `folder`, which the
// replacement takes over; `target` is the output's path as messages show it.
// Failing that, the folder is closed and a Failure "open" names `path`.
Replacement make_partial(int folder, const std::string& target, const std::string& name, std::size_t limit,
                         const std::string& path) {
  Replacement replacement;
  std::random_device random;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    std::string tag;
    for (std::size_t i = 0; i < partial_tag_size; ++i) tag += partial_tag_letters[random() % partial_tag_letters.size()];
    const std::string partial = partial_file_name(name, tag, "", limit);
    if (partial.empty()) {
      error = ENAMETOOLONG;
      break;
    }
    const int file = ::openat(folder, partial.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file >= 0) {
      replacement.path = target.substr(0, target.size() - name.size()) + partial;
      replacement.file = file;
      replacement.folder = folder;
      replacement.name = partial;
      replacement.target_name = name;
      return replacement;
    }
    error = errno;
  }
  ::close(folder);
  throw_failure("open", path, error);
}

}  // namespace

Replacement begin_replacement(const std::string& path) {
  const std::string target = rename_target(path);
  const auto [folder_text, name] = folder_and_name(target);
  Replacement replacement;
  const int folder = ::open(folder_text.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) throw_failure("open", path, errno);
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(status.st_mode)) {
      ::close(folder);
      throw Failure{"open", path, "became a link after the checks; run again"};
    }
    const bool regular = S_ISREG(status.st_mode);
    const int error = regular && ::faccessat(folder, name.c_str(), W_OK, 0) != 0 ? errno : 0;
    if (!regular || error != 0) ::close(folder);
    // A device or folder is written in place, as it always was.
    if (!regular) return replacement;
    if (error != 0) throw_failure("open", path, error);
  }
  return make_partial(folder, target, name, name_limit(folder_text), path);
}

Replacement begin_replacement_in(FileHandle folder_handle, const std::string& folder_path, const std::string& name) {
  const std::string path = path_join(folder_path, name);
  // A descriptor of the replacement's own, which finish_replacement closes.
  const int folder = ::fcntl(static_cast<int>(folder_handle), F_DUPFD_CLOEXEC, 0);
  if (folder < 0) throw_failure("open", path, errno);
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    const int error = S_ISREG(status.st_mode) && ::faccessat(folder, name.c_str(), W_OK, 0) != 0 ? errno : 0;
    if (!S_ISREG(status.st_mode) || error != 0) ::close(folder);
    if (!S_ISREG(status.st_mode)) throw Failure{"open", path, "not a regular file, so it is not replaced"};
    if (error != 0) throw_failure("open", path, error);
  }
  const long limit = ::fpathconf(folder, _PC_NAME_MAX);
  return make_partial(folder, path, name, limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX, path);
}

void remove_in_folder(FileHandle folder, const std::string&, const std::string& name) noexcept {
  struct stat status {};
  const int descriptor = static_cast<int>(folder);
  if (::fstatat(descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
    ::unlinkat(descriptor, name.c_str(), 0);
}

void finish_replacement(Replacement& replacement, const std::string& path) {
  const int folder = static_cast<int>(replacement.folder);
  const int file = static_cast<int>(replacement.file);
  struct stat made {};
  struct stat named {};
  // Renaming moves whatever the name holds now: it must still be the file made.
  if (::fstat(file, &made) != 0 ||
      ::fstatat(folder, replacement.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !same_inode(made, named))
    throw Failure{"rename", path, "the new file beside it, " + shown_path(replacement.path) +
                                      ", was replaced during the run; nothing was put in its place"};
  struct stat replaced {};
  if (::fstatat(folder, replacement.target_name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0) {
    // A device or FIFO keeps its place: renaming over it would destroy it.
    if (!S_ISREG(replaced.st_mode)) throw Failure{"rename", path, "not a regular file, so it is not replaced"};
    keep_permissions(file, replaced);
  }
  replacement.file = -1;
  if (::close(file) != 0) throw_failure("close", path, errno);
  if (::renameat(folder, replacement.name.c_str(), folder, replacement.target_name.c_str()) != 0)
    throw_failure("rename", path, errno);
  ::close(folder);
  replacement = {};
}

void abandon_replacement(Replacement& replacement) noexcept {
  const int folder = static_cast<int>(replacement.folder);
  struct stat made {};
  struct stat named {};
  const bool have = replacement.file >= 0 && ::fstat(static_cast<int>(replacement.file), &made) == 0;
  // Only the file this run made goes, whatever now has its name.
  if (!replacement.path.empty() &&
      ::fstatat(folder, replacement.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      (!have || same_inode(made, named)) && S_ISREG(named.st_mode))
    ::unlinkat(folder, replacement.name.c_str(), 0);
  if (replacement.file >= 0) ::close(static_cast<int>(replacement.file));
  if (!replacement.path.empty()) ::close(folder);
  replacement = {};
}

void replace_file(const std::string& replacement, const std::string& path) {
  const std::string target = rename_target(path);
  struct stat status {};
  if (::lstat(target.c_str(), &status) == 0) {
    // A device or FIFO keeps its place: renaming over it would destroy it.
    if (!S_ISREG(status.st_mode)) throw Failure{"rename", path, "not a regular file, so it is not replaced"};
    // Through the file itself, never a link in its place.
    const int file = ::open(replacement.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file >= 0) {
      keep_permissions(file, status);
      ::close(file);
    }
  }
  if (::rename(replacement.c_str(), target.c_str()) != 0) throw_failure("rename", path, errno);
}

FileStamp file_stamp(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  // Nanoseconds in one number: 2 s and 5 ns become 2000000005. The inode beside it tells apart a
  // file and its renamed-in replacement even when size and time agree.
  const std::int64_t written = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return {true, static_cast<std::uint64_t>(status.st_size), written, static_cast<std::uint64_t>(status.st_ino)};
}

void remove_file(const std::string& path) noexcept { ::unlink(path.c_str()); }

std::string make_temporary_file(const std::string& stem) {
  // In the user's own folder: nobody else can swap the file for a link
  // between its making and a program's writing it.
  PrivateFolder folder;
  open_private_folder(folder);
  std::string pattern = folder.path + "/" + stem + "-XXXXXX";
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
  const std::string target = rename_target(path);
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) return;
  // A name longer than its folder takes fails only when the file is made:
  // found here, before anything is written.
  const auto [folder_text, name] = folder_and_name(target);
  if (!exists && name.size() > name_limit(folder_text)) throw_failure("open", path, ENAMETOOLONG);
  std::filesystem::path folder = std::filesystem::path(target).parent_path();
  if (folder.empty()) folder = ".";
  // The folder written through, or the nearest there of those the run makes,
  // must be one no other user can change under the run.
  std::filesystem::path there = folder;
  std::error_code error;
  while (!std::filesystem::exists(there, error) && there.has_relative_path()) there = there.parent_path();
  if (there.empty()) there = ".";
  if (const std::string problem = untrusted_part(there.string(), true); !problem.empty())
    throw Failure{"open", path, "its folder is not one to trust: " + problem +
                                    ", so another user could put a link or a file of theirs where dotkiln writes; "
                                    "write into a folder of your own"};
  if (!renamed) {
    if (exists && ::access(target.c_str(), W_OK) != 0) throw_failure("open", path, errno);
    return;
  }
  // A folder the run has yet to make takes files; one that is there must let us add one.
  if (::access(folder.c_str(), W_OK | X_OK) != 0 && errno != ENOENT) throw_failure("open", path, errno);
}

PathKind path_kind(const std::string& path) {
  struct stat status {};
  // A name too long for its folder names nothing there: making it is what fails.
  if (::stat(path.c_str(), &status) != 0)
    return errno == ENOENT || errno == ENAMETOOLONG ? PathKind::missing : PathKind::unknown;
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
  // A folder that is not there lists as empty. Other errors throw, even when some names have
  // already been read.
  if (error && error != std::errc::no_such_file_or_directory) throw Failure{"list", path, error.message()};
  return names;
}

}  // namespace dotkiln
