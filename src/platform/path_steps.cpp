/*
 * Splits a path into its meaningful steps and puts such steps back together, working on the text
 * alone without asking the file system.
 */
#include "platform/path_steps.hpp"

namespace dotkiln {

std::vector<std::string> folded_steps(const std::string& path, std::size_t start, char separator, bool rooted) {
  std::vector<std::string> steps;
  while (start < path.size()) {
    std::size_t end = path.find(separator, start);
    if (end == std::string::npos) end = path.size();
    std::string step = path.substr(start, end - start);
    start = end + 1;
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // A kept ".." is not folded by the next one. Relative "a/../../b" drops "a", keeps the
      // second ".." and ends as "..", "b"; rooted, it ends as "b" alone.
      if (!steps.empty() && steps.back() != "..") {
        steps.pop_back();
      } else if (!rooted) {
        steps.push_back(step);
      }
      continue;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

std::string joined_steps(const std::vector<std::string>& steps, char separator) {
  std::string joined;
  for (std::size_t index = 0; index < steps.size(); ++index) {
    if (index > 0) joined += separator;
    joined += steps[index];
  }
  return joined;
}

}  // namespace dotkiln
