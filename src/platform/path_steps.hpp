#pragma once
// The lexical clean-up both path joins share: a path's steps with empty and
// "." steps dropped and ".." folded into the step before it.
#include <string>
#include <vector>

namespace dotkiln {

// The steps of `path` from `start` on, split at `separator`. A ".." that has
// nothing left to fold stays when the path is relative and goes when it is
// `rooted` (nothing climbs above a root).
std::vector<std::string> folded_steps(const std::string& path, std::size_t start, char separator, bool rooted);

// `steps` joined by `separator`.
std::string joined_steps(const std::vector<std::string>& steps, char separator);

}  // namespace dotkiln
