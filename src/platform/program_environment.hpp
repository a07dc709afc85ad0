#pragma once
// The environment a started program gets: the run's own, with a UTF-8
// character type where the run's names none, because dotkiln hands programs
// UTF-8 paths and a program in the POSIX locale misreads them (FontForge
// shows them as "(null)" and crashes).
#include <functional>
#include <string>
#include <vector>

namespace dotkiln {

struct ProgramEnvironment {
  std::vector<std::string> entries;   // "NAME=value", in the run's order
  bool utf8_character_type = false;   // whether the program reads its arguments as UTF-8
};

// `entries` unchanged when the locale they name for the character type
// (LC_ALL, else LC_CTYPE, else LANG: the first that is set and not empty)
// is one `is_utf8_locale` accepts. Otherwise LC_CTYPE becomes `fallback`
// where the system has it; a set LC_ALL, which would override it, gives way
// to its value in each of the other categories, so nothing else changes.
// Without the fallback, `entries` unchanged.
ProgramEnvironment program_environment(const std::vector<std::string>& entries,
                                       const std::function<bool(const std::string&)>& is_utf8_locale,
                                       const std::string& fallback = "C.UTF-8");

}  // namespace dotkiln
