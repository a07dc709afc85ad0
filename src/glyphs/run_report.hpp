#pragma once
// Where a run's console lines and warnings go: the console at once, as the
// command line prints them, or kept for a caller that shows them itself.
#include <string>
#include <string_view>
#include <vector>

namespace dotkiln {

struct RunReport {
  bool to_console = true;              // printed as they come, nothing kept
  std::vector<std::string> lines;      // "font_type 16", when kept
  std::vector<std::string> warnings;   // "warning: ...", without the line feed, when kept
};

// A console line: label, one blank, value.
void report_line(RunReport& report, std::string_view label, std::string_view value);
// A warning line, "warning: ..." without its line feed.
void report_warning(RunReport& report, std::string text);

}  // namespace dotkiln
