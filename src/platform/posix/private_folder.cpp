#include "platform/posix/private_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/failure.hpp"

namespace dotkiln {

namespace {

std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Only the user (or root, who may enter anything anyway) may change what it holds.
bool trusted_owner(const struct stat& status) { return status.st_uid == ::geteuid() || status.st_uid == 0; }

// Opens `path` as a folder, links not followed.
int open_folder(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

[[noreturn]] void untrusted(const std::string& path, const struct stat& status, const std::string& what) {
  throw Failure{"use", path,
                what + ", but it belongs to " + user_text(status.st_uid) + " with mode " + mode_text(status.st_mode) +
                    ": another user could put files of theirs where dotkiln opens its own; remove it, or set "
                    "XDG_RUNTIME_DIR to a folder only you may enter"};
}

}  // namespace

PrivateFolder::~PrivateFolder() {
  if (descriptor >= 0) ::close(descriptor);
}

std::string user_text(uid_t user) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::string text = "user " + std::to_string(user);
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    text += std::string(" (") + found->pw_name + ")";
  return text;
}

namespace {

// A folder of the user's that no one else may enter, taken as it is; false
// (nothing held) when it is missing, a link, another user's or open to others.
bool take_runtime_folder(PrivateFolder& folder, const std::string& path, uid_t user) {
  if (path.empty() || path[0] != '/') return false;
  const int descriptor = open_folder(path);
  struct stat status {};
  if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && status.st_uid == user && (status.st_mode & 077) == 0) {
    folder.descriptor = descriptor;
    folder.path = path;
    return true;
  }
  if (descriptor >= 0) ::close(descriptor);
  return false;
}

}  // namespace

void open_private_folder(PrivateFolder& folder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  open_private_folder(folder, PrivateFolderPlaces{runtime != nullptr ? runtime : "", "/run/user", "/tmp"});
}

void open_private_folder(PrivateFolder& folder, const PrivateFolderPlaces& places) {
  const uid_t user = ::geteuid();
  // $XDG_RUNTIME_DIR, when it names a folder of the user's own that only the
  // user may enter; passed over otherwise.
  if (take_runtime_folder(folder, places.runtime, user)) return;
  // Where login sessions make it, so runs with and without the variable share their claims.
  if (take_runtime_folder(folder, places.user_runtimes + "/" + std::to_string(user), user)) return;
  // The system's temporary folder, never TMPDIR: runs with different TMPDIR must see each other's claims.
  std::string temporary = places.temporary;
  while (temporary.size() > 1 && temporary.back() == '/') temporary.pop_back();
  struct stat status {};
  if (::stat(temporary.c_str(), &status) != 0) throw_failure("use", temporary, errno);
  // As /tmp is: anyone may add files, but only their owner may remove or rename them.
  if (!trusted_owner(status) || ((status.st_mode & 022) != 0 && (status.st_mode & S_ISVTX) == 0))
    untrusted(temporary, status, "dotkiln keeps its claims and tool logs in the temporary folder");
  const std::string path = temporary + (temporary == "/" ? "" : "/") + "dotkiln-" + std::to_string(user);
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) throw_failure("use", path, errno);
  const int descriptor = open_folder(path);
  if (descriptor < 0) {
    const int error = errno;
    struct stat found {};
    if (::lstat(path.c_str(), &found) == 0 && !S_ISDIR(found.st_mode))
      untrusted(path, found, "dotkiln keeps its claims and tool logs in a folder of that name of yours");
    throw_failure("use", path, error);
  }
  if (::fstat(descriptor, &status) != 0 || status.st_uid != user || (status.st_mode & 077) != 0) {
    ::close(descriptor);
    untrusted(path, status, "dotkiln keeps its claims and tool logs in a folder of that name of yours");
  }
  folder.descriptor = descriptor;
  folder.path = path;
}

}  // namespace dotkiln
