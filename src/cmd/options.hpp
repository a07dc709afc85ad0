#pragma once
// The six command-line options, their syntax and the usage summary.
#include <string>
#include <vector>

namespace dotkiln {

struct Options {
  std::string font_type = "12";
  bool font_type_given = false;  // a configuration's "fontType" gives the type when it is not
  std::string image = "system_card.pce";
  std::string config = "dotkiln.json";
  bool batch = false;
  std::string ttf;
  bool verbose = false;
};

enum class ParseOutcome { ok, help, error };

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::ok;
  Options options;
  std::string message;  // the error message, without its line feed
  std::string stray_word;  // the word that was no option, when that was the error
};

// Reads the arguments after the program path.
ParseResult parse_command_line(const std::vector<std::string>& args);

// The usage summary, "Usage of PROGRAM:" and two lines per option.
std::string usage_summary(const std::string& program);

}  // namespace dotkiln
