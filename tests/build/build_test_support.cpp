/*
 * Gives the build tests a known starting state in the global run parameters, and turns thrown
 * stops and multi-line text into values they can compare.
 */
#include "build/build_test_support.hpp"

#include <gtest/gtest.h>

#include "cmd/run_params.hpp"

namespace dotkiln::testing {

void reset_run_params() {
  font_type = font12;
  font_height = 12;
  font_width_ank = 6;
  image_version.clear();
  pbm_dir.clear();
  verbose_mode = false;
  json_setting = JsonSetting{};
}

Stop stop_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Stop& stop) {
    return stop;
  }
  // ADD_FAILURE records the failure without leaving the function, so a placeholder must still be
  // returned.
  ADD_FAILURE() << "no stop";
  return Stop{StopKind::error, "(no stop)"};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace dotkiln::testing
