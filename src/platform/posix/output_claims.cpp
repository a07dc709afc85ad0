/*
 * Claims an output place by locking a file in the temporary folder, named after the resolved path.
 * The lock lasts as long as the open descriptor, so held_ keeps it until the destructor runs.
 */
#include "platform/output_claims.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/failure.hpp"

namespace dotkiln {

std::string claim_file(const std::string& path) {
  std::error_code error;
  std::filesystem::path place = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  if (error) place = std::filesystem::absolute(path, error);
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error || folder.empty()) folder = "/tmp";
  // "tiles/" and "tiles" are one place.
  std::string text = place.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return (folder / claim_file_name(text)).string();
}

bool OutputClaims::claim(const std::string& path) {
  const std::string lock = claim_file(path);
  // A run that ends removes its lock file: the lock taken on one already
  // removed is no claim, and is taken again on the new one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int descriptor = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) throw_failure("open", lock, errno);
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(descriptor);
      if (error == EWOULDBLOCK) return false;
      throw_failure("lock", lock, error);
    }
    struct stat held {};
    struct stat named {};
    // Another run may unlink the file between open and flock. The lock is then on a file whose
    // name is gone or leads to a new one, which comparing device and inode shows.
    if (::fstat(descriptor, &held) == 0 && ::stat(lock.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      held_.emplace_back(descriptor, lock);
      return true;
    }
    ::close(descriptor);
  }
  return false;
}

OutputClaims::~OutputClaims() {
  // Unlinked while still locked, so a run that then gets the old file's lock sees the mismatch and
  // tries again. Closed first, its fresh claim could lose its file.
  for (const auto& [descriptor, lock] : held_) {
    ::unlink(lock.c_str());
    ::close(static_cast<int>(descriptor));
  }
}

}  // namespace dotkiln
