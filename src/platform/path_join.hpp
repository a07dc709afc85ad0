#pragma once
#include <string>

namespace dotkiln {

// The platform's path separator: '\' on Windows, '/' elsewhere.
#ifdef _WIN32
inline constexpr char path_separator = '\\';
#else
inline constexpr char path_separator = '/';
#endif

// Where the last step of `path` begins: after its last separator ('\' or '/'
// on Windows), or 0 when it has none.
inline std::size_t last_step_start(const std::string& path) {
  const std::size_t last = path.find_last_of(path_separator == '/' ? "/" : "\\/");
  return last == std::string::npos ? 0 : last + 1;
}

// The platform's path join: one separator between the parts and the result
// cleaned lexically (doubled separators, "." steps and trailing separators
// removed, ".." folded into the step before it). An empty first part leaves
// the second part alone. Windows also turns every '/' into '\' and keeps a
// volume ("C:", "\\server\share") as it is.
std::string path_join(const std::string& dir, const std::string& name);

// Lexical clean-up of one path, as the join applies it.
std::string clean_path(const std::string& path);

// Whether `path` is taken from the working directory: on Windows one that
// starts with neither a separator nor a drive and a separator.
bool is_relative_path(const std::string& path);

}  // namespace dotkiln
