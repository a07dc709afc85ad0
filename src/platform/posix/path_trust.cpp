#include "platform/path_trust.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/failure.hpp"
#include "platform/posix/private_folder.hpp"

namespace dotkiln {

namespace {

// Others: everyone, and the folder's group unless it is the user's own.
bool others_may_write(const struct stat& status) {
  return (status.st_mode & S_IWOTH) != 0 || ((status.st_mode & S_IWGRP) != 0 && status.st_gid != ::getegid());
}

std::string mode_text(const struct stat& status) {
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
  return mode;
}

// What is wrong with `path`, the folder or file `status` describes, when
// the user is to trust it; empty when nothing is.
std::string problem_of(const std::string& path, const struct stat& status, bool root_ok, bool sticky_ok) {
  const uid_t user = ::geteuid();
  if (status.st_uid != user && !(root_ok && status.st_uid == 0))
    return shown_path(path) + " belongs to " + user_text(status.st_uid) + ", mode " + mode_text(status);
  const bool sticky = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0;
  if (others_may_write(status) && !(sticky && sticky_ok))
    return shown_path(path) + " may be written by others, mode " + mode_text(status);
  return {};
}

}  // namespace

std::string untrusted_part(const std::string& path, bool sticky_ok) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (resolved == nullptr) return {};
  const std::string place = resolved.get();
  // "/", then each folder down to `place` itself.
  for (std::size_t end = 0; end <= place.size(); ++end) {
    if (end > 0 && end < place.size() && place[end] != '/') continue;
    const std::string step = end == 0 ? "/" : place.substr(0, end);
    struct stat status {};
    if (::stat(step.c_str(), &status) != 0) return {};
    if (std::string problem = problem_of(step, status, true, end < place.size() || sticky_ok); !problem.empty())
      return problem;
  }
  return {};
}

std::string foreign_folder(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return {};
  return problem_of(path, status, false, false);
}

FileHandle make_own_folder(const std::string& path) {
  const bool made = ::mkdir(path.c_str(), 0755) == 0;
  if (!made && errno != EEXIST) throw_failure("open", path, errno);
  // Made now, or there since the checks and taken only as they would have
  // taken it; either way what is opened is what is looked at and used.
  const std::string when = made ? "was swapped as the run made it" : "appeared during the run";
  const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat status {};
  const bool looked = folder >= 0 && ::fstat(folder, &status) == 0;
  if (!looked) {
    if (folder >= 0) ::close(folder);
    throw Failure{"open", path, when + ", and is no folder"};
  }
  if (std::string problem = problem_of(path, status, false, false); !problem.empty()) {
    ::close(folder);
    throw Failure{"open", path, when + ": " + problem};
  }
  return folder;
}

}  // namespace dotkiln
