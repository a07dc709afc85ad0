#include "fontbuild/tile_list.hpp"

#include <algorithm>

#include "platform/file_io.hpp"
#include "platform/path_join.hpp"
#include "platform/process_start.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

static constexpr std::string_view tile_suffix = ".pbm";

// The pattern's meaning is fixed ("*.pbm" in one directory), so a directory
// listing matches it exactly; glob(3) would also read wildcards in the
// directory part.
std::vector<std::string> tile_list(const std::string& pattern) {
  const std::string prefix = directory_part(pattern);
  const std::string directory = prefix.empty() ? std::string(".") : prefix;

  std::vector<std::string> names;
  try {
    names = list_directory(directory);
  } catch (const Failure& failure) {
    fatal_stop("cannot list the tiles in " + directory + ": " + failure.reason);
  }
  std::erase_if(names, [](const std::string& name) {
    return name.size() <= tile_suffix.size() || name[0] == '.' || !name.ends_with(tile_suffix);
  });
  if (names.empty()) return {pattern};

  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) {
    std::string path = prefix + name;
    // Else the tracer takes it for an option.
    if (path.starts_with('-')) path.insert(0, std::string(".") + path_separator);
    paths.push_back(std::move(path));
  }
  return paths;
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
