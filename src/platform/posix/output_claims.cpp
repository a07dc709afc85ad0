#include "platform/output_claims.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/failure.hpp"
#include "platform/posix/private_folder.hpp"

namespace dotkiln {

namespace {

// The place of `path` written out in full, the same for every spelling.
std::string place_text(const std::string& path) {
  std::error_code error;
  std::filesystem::path place = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  if (error) place = std::filesystem::absolute(path, error);
  // "tiles/" and "tiles" are one place.
  std::string text = place.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::string claim_file(const std::string& path) {
  PrivateFolder folder;
  open_private_folder(folder);
  return folder.path + "/" + claim_file_name(place_text(path));
}

bool OutputClaims::claim(const std::string& path) {
  PrivateFolder folder;
  open_private_folder(folder);
  const std::string name = claim_file_name(place_text(path));
  const std::string lock = folder.path + "/" + name;
  // A run that ends removes its lock file: the lock taken on one already
  // removed is no claim, and is taken again on the new one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // No link followed, no wait on a FIFO; only a file of the user's is a lock.
    const int descriptor =
        ::openat(folder.descriptor, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (descriptor < 0) throw_failure("open", lock, errno);
    struct stat held {};
    if (::fstat(descriptor, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) {
      ::close(descriptor);
      throw Failure{"open", lock, "not a file of yours, so it is no lock of dotkiln's; remove it"};
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(descriptor);
      if (error == EWOULDBLOCK) return false;
      throw_failure("lock", lock, error);
    }
    struct stat named {};
    if (::fstatat(folder.descriptor, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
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
    // In a folder only this user may write: the name is still the lock's.
    ::unlink(lock.c_str());
    ::close(static_cast<int>(descriptor));
  }
}

}  // namespace dotkiln
