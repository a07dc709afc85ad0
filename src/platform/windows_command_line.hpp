#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dotkiln {

// Windows hands a child one command line, which the child's C runtime (or
// CommandLineToArgvW) splits into arguments again. These pure functions build
// that line and find programs the way the Windows shell does; they work on
// UTF-8 text and build and are tested on every platform.

// One argument quoted so that the Microsoft C runtime reads it back exactly:
// left bare when it is not empty and holds no blank, tab, line feed, vertical
// tab or double quote; otherwise wrapped in double quotes, with each double
// quote written as \" and the backslashes before a double quote or before
// the closing quote doubled. The empty argument is "".
std::string quote_windows_argument(const std::string& argument);

// The whole command line: the program, then each argument, one blank
// between. The C runtime reads the program name by other rules (up to the
// next blank, or between double quotes, backslashes taken literally), so it
// is quoted only when empty or when it holds a blank or tab, and it cannot
// hold a double quote at all (neither can a Windows file name): such a
// program throws std::invalid_argument.
std::string windows_command_line(const std::string& program, const std::vector<std::string>& args);

// Looks a program up as the Windows shell does; is_file tells whether a path
// names an existing file. The candidates for a name: when its final
// component has an extension (holds a '.'), the name itself first, then,
// unless that extension is one of PATHEXT (compared ignoring case), the name
// with each PATHEXT extension appended, in order; PATHEXT entries are split
// at ';', empty ones skipped, and an empty PATHEXT means .COM;.EXE;.BAT;.CMD.
//   - A program with a directory part (a '\', a '/' or a leading drive "C:")
//     is not searched for: its candidates are tried where it names them.
//   - A bare name's candidates are tried in each PATH entry in order (split
//     at ';', empty entries skipped, an entry's surrounding double quotes
//     removed), joined to the entry with the Windows path join.
// The current folder is not searched unless PATH names it. Returns the first
// candidate that is a file; an empty program finds nothing.
std::optional<std::string> find_windows_program(const std::string& program, const std::string& path_variable,
                                                const std::string& pathext_variable,
                                                const std::function<bool(const std::string&)>& is_file);

// For a bare name that find_windows_program does not find: when one of its
// candidates is a file in the current folder, the way to name it there
// (".\potrace.exe"), so that the stop message can suggest it. Otherwise, and
// for a program with a directory part or one found in PATH, nothing.
std::optional<std::string> found_only_in_current_folder(const std::string& program, const std::string& path_variable,
                                                        const std::string& pathext_variable,
                                                        const std::function<bool(const std::string&)>& is_file);

// An exit status of a Windows program as messages show it: a crash leaves an
// NTSTATUS value (0xC0000000 and up), shown in hexadecimal with its name when
// it is a common one ("0xC0000005 (access violation)"); any other status in
// decimal.
std::string windows_exit_status_text(std::int64_t status);

// The longest command line CreateProcessW takes, in UTF-16 units with the
// terminating null. UTF-8 text never has fewer bytes than UTF-16 units, so
// counting bytes stays on the safe side.
constexpr std::size_t windows_command_line_budget() { return 32767; }

// What one argument adds to the command line: its quoted length and the blank
// before it. A command line fits when windows_command_line(program, {}).size()
// + 1 (the null) plus the costs of its arguments is at most the budget.
std::size_t windows_argument_cost(const std::string& argument);

}  // namespace dotkiln
