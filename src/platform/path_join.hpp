#pragma once
#include <string>

namespace dotkiln {

// The platform's path join: one separator between the parts and the result
// cleaned lexically (doubled separators, "." steps and trailing separators
// removed, ".." folded into the step before it). An empty first part leaves
// the second part alone.
std::string path_join(const std::string& dir, const std::string& name);

// Lexical clean-up of one path, as the join applies it.
std::string clean_path(const std::string& path);

}  // namespace dotkiln
