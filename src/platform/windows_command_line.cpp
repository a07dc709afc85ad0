#include "platform/windows_command_line.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/hex_digits.hpp"
#include "platform/windows_path.hpp"

// Hand-written: no Debian library quotes for the Microsoft C runtime, and the
// system's own SearchPathW ignores PATHEXT, so neither job has a ready helper.

namespace dotkiln {

namespace {

// The characters that make the C runtime split or unquote; line feed and
// vertical tab are not among them, but quoting them too costs nothing and
// keeps other parsers from splitting there.
constexpr const char* needs_quotes = " \t\n\v\"";

std::vector<std::string> split_list(const std::string& list) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  // The bound takes in list.size() so that the empty text after a last ';' ends the loop normally:
  // for "a;" start goes 0, 2, 3, and the empty entry read at 2 is dropped.
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(start, end - start);
    // The size check keeps a lone double quote from counting as both ends of a pair.
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') entry = entry.substr(1, entry.size() - 2);
    if (!entry.empty()) entries.push_back(std::move(entry));
    start = end + 1;
  }
  return entries;
}

bool has_directory_part(const std::string& program) {
  return program.find_first_of("\\/") != std::string::npos || starts_with_drive(program);
}

std::vector<std::string> extensions_of(const std::string& pathext_variable) {
  std::vector<std::string> extensions = split_list(pathext_variable);
  if (extensions.empty()) extensions = {".COM", ".EXE", ".BAT", ".CMD"};
  return extensions;
}

// The file names the shell tries for a program, in order.
std::vector<std::string> candidates_for(const std::string& program, const std::string& pathext_variable) {
  const std::vector<std::string> extensions = extensions_of(pathext_variable);
  std::size_t component_start = program.find_last_of("\\/");
  // A dot counts as an extension only inside the last component: in "a.b\tool" the component
  // starts at 4 and the dot is at 1, so it is ignored. With "C:tool" the component starts after
  // the drive, at 2.
  component_start = component_start == std::string::npos ? (starts_with_drive(program) ? 2 : 0) : component_start + 1;
  std::size_t dot = program.rfind('.');
  if (dot != std::string::npos && dot < component_start) dot = std::string::npos;
  std::vector<std::string> candidates;
  if (dot != std::string::npos) {
    candidates.push_back(program);
    const std::string extension = program.substr(dot);
    auto known = [&](const std::string& entry) { return equal_ignoring_case(entry, extension); };
    if (std::any_of(extensions.begin(), extensions.end(), known)) return candidates;
  }
  // With PATHEXT ".EXE", "tool.v2" gives "tool.v2" and then "tool.v2.EXE", while "tool.exe" has
  // already returned as its only candidate.
  for (const std::string& extension : extensions) candidates.push_back(program + extension);
  return candidates;
}

}  // namespace

std::string quote_windows_argument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(needs_quotes) == std::string::npos) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char character : argument) {
    if (character == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a double quote: there each one is doubled
    // and one more escapes the quote.
    quoted.append(character == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    quoted += character;
    backslashes = 0;
  }
  // Left single, a trailing backslash would escape the closing quote: a folder ending in one
  // backslash, if quoted, ends in two and then the quote.
  quoted.append(backslashes * 2, '\\');  // before the closing quote
  quoted += '"';
  return quoted;
}

std::string windows_command_line(const std::string& program, const std::vector<std::string>& args) {
  if (program.find('"') != std::string::npos) {
    throw std::invalid_argument("a program name cannot hold a double quote: " + program);
  }
  // The name does not go through quote_windows_argument, because doubled backslashes would be read
  // literally here.
  std::string line = program.empty() || program.find_first_of(needs_quotes) != std::string::npos
                         ? "\"" + program + "\""
                         : program;
  for (const std::string& argument : args) {
    line += ' ';
    line += quote_windows_argument(argument);
  }
  return line;
}

std::optional<std::string> find_windows_program(const std::string& program, const std::string& path_variable,
                                                const std::string& pathext_variable,
                                                const std::function<bool(const std::string&)>& is_file) {
  if (program.empty()) return std::nullopt;
  const std::vector<std::string> candidates = candidates_for(program, pathext_variable);
  if (has_directory_part(program)) {
    for (const std::string& candidate : candidates) {
      if (is_file(candidate)) return candidate;
    }
    return std::nullopt;
  }
  // Folders form the outer loop, so an earlier PATH entry wins even when it matches only the last
  // extension.
  for (const std::string& folder : split_list(path_variable)) {
    for (const std::string& candidate : candidates) {
      std::string path = join_windows_path(folder, candidate);
      if (is_file(path)) return path;
    }
  }
  return std::nullopt;
}

std::optional<std::string> found_only_in_current_folder(const std::string& program, const std::string& path_variable,
                                                        const std::string& pathext_variable,
                                                        const std::function<bool(const std::string&)>& is_file) {
  if (program.empty() || has_directory_part(program)) return std::nullopt;
  if (find_windows_program(program, path_variable, pathext_variable, is_file)) return std::nullopt;
  for (const std::string& candidate : candidates_for(program, pathext_variable)) {
    // The prefix gives the name a directory part, so find_windows_program tries it in place
    // instead of searching PATH.
    if (is_file(candidate)) return ".\\" + candidate;
  }
  return std::nullopt;
}

std::string windows_exit_status_text(std::int64_t status) {
  if (status < 0xC0000000LL || status > 0xFFFFFFFFLL) return std::to_string(status);
  static constexpr struct {
    std::uint32_t code;
    const char* name;
  } known[] = {
      {0xC0000005, "access violation"},
      {0xC000001D, "illegal instruction"},
      {0xC0000017, "out of memory"},
      {0xC0000094, "integer division by zero"},
      {0xC00000FD, "stack overflow"},
      {0xC0000135, "a DLL was not found"},
      {0xC0000139, "an entry point was not found in a DLL"},
      {0xC0000142, "a DLL failed to start"},
      {0xC000013A, "ended by Ctrl+C"},
      {0xC0000374, "heap corruption"},
      {0xC0000409, "stack buffer overrun"},
  };
  const auto code = static_cast<std::uint32_t>(status);
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text += hex_digit(code >> shift, HexCase::upper);
  for (const auto& entry : known) {
    if (entry.code == code) return text + " (" + entry.name + ")";
  }
  return text;
}

// For the argument a b this is 6: three characters, two quotes and the blank before it.
std::size_t windows_argument_cost(const std::string& argument) { return quote_windows_argument(argument).size() + 1; }

}  // namespace dotkiln
