#include "fontbuild/tile_list.hpp"

#include <algorithm>
#include <set>

#include "output/pbm_writer.hpp"
#include "platform/failure.hpp"
#include "platform/file_io.hpp"
#include "platform/path_join.hpp"
#include "platform/process_start.hpp"

namespace dotkiln {

namespace {

std::set<std::string> tile_names(const std::vector<std::int32_t>& tile_codes) {
  std::set<std::string> names;
  for (std::int32_t code : tile_codes) names.insert(pbm_tile_name(code));
  return names;
}

bool is_hex_digit(char character) {
  return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f') ||
         (character >= 'A' && character <= 'F');
}

// "u", one or more hexadecimal digits, ".svg": what the tracer makes of a tile.
bool is_outline_name(const std::string& name) {
  constexpr std::string_view suffix = ".svg";
  if (name.size() < 1 + 1 + suffix.size() || name[0] != 'u' || !name.ends_with(suffix)) return false;
  return std::all_of(name.begin() + 1, name.end() - static_cast<std::ptrdiff_t>(suffix.size()), is_hex_digit);
}

// The tile an outline was traced from: u4e9c.svg from u4e9c.pbm.
std::string tile_of_outline(const std::string& outline) { return outline.substr(0, outline.size() - 4) + ".pbm"; }

std::vector<std::string> folder_names(const std::string& tile_directory) {
  return list_directory(tile_directory.empty() ? std::string(".") : tile_directory);
}

}  // namespace

std::vector<std::string> tile_list(const std::string& tile_directory, const std::vector<std::int32_t>& tile_codes) {
  std::vector<std::string> paths;
  for (const std::string& name : tile_names(tile_codes)) {  // a set: sorted bytewise, each once
    std::string path = path_join(tile_directory, name);
    // Else the tracer takes it for an option.
    if (path.starts_with('-')) path.insert(0, std::string(".") + path_separator);
    paths.push_back(std::move(path));
  }
  return paths;
}

std::vector<std::string> foreign_outlines(const std::string& tile_directory) {
  const std::vector<std::string> names = folder_names(tile_directory);
  const std::set<std::string> present(names.begin(), names.end());
  std::vector<std::string> foreign;
  for (const std::string& name : names) {
    if (is_outline_name(name) && !present.contains(tile_of_outline(name))) foreign.push_back(name);
  }
  std::sort(foreign.begin(), foreign.end());
  return foreign;
}

void remove_stale_outlines(const std::string& tile_directory, const std::vector<std::int32_t>& tile_codes) {
  const std::set<std::string> tiles = tile_names(tile_codes);
  std::vector<std::string> names;
  try {
    names = folder_names(tile_directory);
  } catch (const Failure&) {
    return;  // nothing can be tidied; the tracer reports a folder it cannot use
  }
  const std::set<std::string> present(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!is_outline_name(name)) continue;
    // Only the outline of an earlier run's tile, with that tile beside it, is ours to remove.
    const std::string tile = tile_of_outline(name);
    if (present.contains(tile) && !tiles.contains(tile)) remove_file(path_join(tile_directory, name));
  }
}

bool is_tile_like_name(const std::string& name) {
  // What the script's u*.svg takes in, and what the tracer makes of u*.pbm.
  return name.starts_with('u') && (name.ends_with(".pbm") || name.ends_with(".svg"));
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

std::vector<std::vector<std::string>> split_for_tracing(const std::vector<std::string>& paths, std::size_t parts,
                                                        std::size_t budget) {
  std::vector<std::vector<std::string>> groups;
  parts = std::max<std::size_t>(1, std::min(parts, paths.size()));
  std::size_t start = 0;
  for (std::size_t part = 0; part < parts; ++part) {
    // The first (size % parts) parts take one path more.
    const std::size_t size = paths.size() / parts + (part < paths.size() % parts ? 1 : 0);
    const std::vector<std::string> share(paths.begin() + static_cast<std::ptrdiff_t>(start),
                                         paths.begin() + static_cast<std::ptrdiff_t>(start + size));
    for (std::vector<std::string>& group : split_by_budget(share, budget)) groups.push_back(std::move(group));
    start += size;
  }
  return groups;
}

}  // namespace dotkiln
