/*
 * Sends each line or warning either straight to the console or into the report's own lists, as
 * to_console says; kept text carries no line feed.
 */
#include "glyphs/run_report.hpp"

#include "platform/console.hpp"

namespace dotkiln {

void report_line(RunReport& report, std::string_view label, std::string_view value) {
  if (report.to_console) {
    console_line(label, value);
    return;
  }
  std::string line(label);
  line += ' ';
  line += value;
  report.lines.push_back(std::move(line));
}

void report_warning(RunReport& report, std::string text) {
  if (report.to_console) {
    error_write(text + "\n");
    return;
  }
  report.warnings.push_back(std::move(text));
}

}  // namespace dotkiln
