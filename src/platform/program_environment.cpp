#include "platform/program_environment.hpp"

#include <algorithm>
#include <optional>

namespace dotkiln {

namespace {

// The categories besides LC_CTYPE that LC_ALL sets: POSIX's and glibc's.
constexpr const char* other_categories[] = {
    "LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME",        "LC_PAPER",
    "LC_NAME",    "LC_ADDRESS",  "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

bool names(const std::string& entry, const std::string& name) {
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
}

// The value of `name`, when it is set and not empty.
std::optional<std::string> value_of(const std::vector<std::string>& entries, const std::string& name) {
  for (const std::string& entry : entries) {
    if (names(entry, name) && entry.size() > name.size() + 1) return entry.substr(name.size() + 1);
  }
  return std::nullopt;
}

void remove_variable(std::vector<std::string>& entries, const std::string& name) {
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const std::string& entry) { return names(entry, name) || entry == name + "="; }),
                entries.end());
}

void set_variable(std::vector<std::string>& entries, const std::string& name, const std::string& value) {
  remove_variable(entries, name);
  entries.push_back(name + "=" + value);
}

}  // namespace

ProgramEnvironment program_environment(const std::vector<std::string>& entries,
                                       const std::function<bool(const std::string&)>& is_utf8_locale,
                                       const std::string& fallback) {
  const std::optional<std::string> all = value_of(entries, "LC_ALL");
  std::optional<std::string> character_type = all;
  if (!character_type) character_type = value_of(entries, "LC_CTYPE");
  if (!character_type) character_type = value_of(entries, "LANG");
  // No locale named at all is the POSIX locale.
  if (is_utf8_locale(character_type.value_or("POSIX"))) return {entries, true};
  if (!is_utf8_locale(fallback)) return {entries, false};

  ProgramEnvironment changed{entries, true};
  if (all) {
    remove_variable(changed.entries, "LC_ALL");
    for (const char* category : other_categories) set_variable(changed.entries, category, *all);
  }
  set_variable(changed.entries, "LC_CTYPE", fallback);
  return changed;
}

}  // namespace dotkiln
