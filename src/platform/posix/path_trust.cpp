#include "platform/path_trust.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/posix/private_folder.hpp"

namespace dotkiln {

std::string untrusted_part(const std::string& path, bool sticky_ok) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (resolved == nullptr) return {};
  const std::string place = resolved.get();
  const uid_t user = ::geteuid();
  // "/", then each folder down to `place` itself.
  for (std::size_t end = 0; end <= place.size(); ++end) {
    if (end > 0 && end < place.size() && place[end] != '/') continue;
    const std::string step = end == 0 ? "/" : place.substr(0, end);
    const bool last = end == place.size();
    struct stat status {};
    if (::stat(step.c_str(), &status) != 0) return {};
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    if (status.st_uid != user && status.st_uid != 0)
      return step + " belongs to " + user_text(status.st_uid) + ", mode " + mode;
    const bool others_write = (status.st_mode & 022) != 0;
    const bool sticky = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0;
    if (others_write && !(sticky && (!last || sticky_ok))) return step + " may be written by others, mode " + mode;
  }
  return {};
}

}  // namespace dotkiln
