#include "build/tile_list.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "cmd/stop.hpp"

extern char** environ;

namespace dotkiln {

static constexpr std::string_view tile_suffix = ".pbm";

// The pattern's meaning is fixed ("*.pbm" in one directory), so a directory
// listing matches it exactly; glob(3) would also read wildcards in the
// directory part.
std::vector<std::string> tile_list(const std::string& pattern) {
  const std::size_t slash = pattern.rfind('/');
  const std::string prefix = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
  const std::string directory = prefix.empty() ? std::string(".") : prefix;

  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(directory, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() > tile_suffix.size() && name[0] != '.' && name.ends_with(tile_suffix))
      names.push_back(std::move(name));
  }
  if (ec && ec != std::errc::no_such_file_or_directory)
    fatal_stop("cannot list the tiles in " + directory + ": " + ec.message());
  if (names.empty()) return {pattern};

  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) {
    std::string path = prefix + name;
    if (path.starts_with('-')) path.insert(0, "./");  // else the tracer takes it for an option
    paths.push_back(std::move(path));
  }
  return paths;
}

static std::size_t argument_cost(const std::string& argument) { return argument.size() + 1 + sizeof(char*); }

std::size_t argument_budget(const std::string& program, const std::vector<std::string>& fixed_args) {
  // Linux counts the argument and environment strings with their pointers
  // against a quarter of the stack limit, never more than 6 MiB (sysconf
  // reports no cap for an unlimited stack); the margin covers the closing
  // pointers and the interpreter's arguments when the program is a script.
  constexpr std::size_t margin = 4096;
  constexpr long kernel_cap = 6L << 20;
  const long limit = std::min(::sysconf(_SC_ARG_MAX), kernel_cap);
  std::size_t used = margin + argument_cost(program);
  for (const std::string& argument : fixed_args) used += argument_cost(argument);
  for (char** entry = environ; *entry != nullptr; ++entry)
    used += std::char_traits<char>::length(*entry) + 1 + sizeof(char*);
  const std::size_t total = limit > 0 ? static_cast<std::size_t>(limit) : std::size_t{4096} * 32;
  return total > used ? total - used : 0;
}

std::vector<std::vector<std::string>> split_by_budget(const std::vector<std::string>& paths, std::size_t budget) {
  std::vector<std::vector<std::string>> groups;
  std::size_t group_cost = 0;
  for (const std::string& path : paths) {
    const std::size_t cost = argument_cost(path);
    if (groups.empty() || group_cost + cost > budget) {
      groups.emplace_back();
      group_cost = 0;
    }
    groups.back().push_back(path);
    group_cost += cost;
  }
  return groups;
}

}  // namespace dotkiln
