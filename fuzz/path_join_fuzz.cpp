// Any two path parts (split at the first NUL byte) through the path join: the
// result is clean, cleaning it again changes nothing, and a cleaned first
// part joins to the same result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/path_join.hpp"

namespace {

// No empty or "." step, no trailing separator, and ".." only as leading steps
// of a relative path.
bool is_clean(const std::string& path) {
  if (path == "." || path == "/") return true;
  if (path.empty() || path.back() == '/') return false;
  const bool rooted = path[0] == '/';
  bool past_dots = rooted;
  std::size_t i = rooted ? 1 : 0;
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    const std::string step = path.substr(i, j - i);
    if (step.empty() || step == ".") return false;
    if (step == "..") {
      if (past_dots) return false;
    } else {
      past_dots = true;
    }
    i = j + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string dir = input.substr(0, cut);
  const std::string name = cut == std::string::npos ? std::string() : input.substr(cut + 1);

  const std::string joined = dotkiln::path_join(dir, name);
  if (dir.empty()) {
    if (joined != name) std::abort();
    return 0;
  }
  if (!is_clean(joined)) std::abort();
  if (dotkiln::clean_path(joined) != joined) std::abort();
  if (dotkiln::path_join(dotkiln::clean_path(dir), name) != joined) std::abort();
  return 0;
}
