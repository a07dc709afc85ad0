#include "programs/tile_list.hpp"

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
  return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f');
}

constexpr std::string_view outline_suffix = ".svg";

// The tile an outline was traced from: u4e9c.svg from u4e9c.pbm.
std::string tile_of_outline(const std::string& outline) {
  return outline.substr(0, outline.size() - outline_suffix.size()) + std::string(tile_suffix);
}

// What the script's u*.svg takes into the font.
bool is_imported_name(const std::string& name) { return name.starts_with('u') && name.ends_with(outline_suffix); }

// The outline of a tile dotkiln writes: "u", four to six lowercase
// hexadecimal digits of a code point written as the tiles write it, ".svg".
bool is_dotkiln_outline_name(const std::string& name) {
  const std::size_t digits = name.size() - 1 - outline_suffix.size();
  if (!is_imported_name(name) || digits < 4 || digits > 6) return false;
  const std::string hex = name.substr(1, digits);
  if (!std::all_of(hex.begin(), hex.end(), is_hex_digit)) return false;
  const long code = std::stol(hex, nullptr, 16);
  if (code > 0x10FFFF) return false;
  return tile_of_outline(name) == pbm_tile_name(static_cast<std::int32_t>(code));
}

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

namespace {

// An outline of an earlier run's tile, with that tile beside it, and of no
// tile of this run: ours to remove.
bool is_stale_outline(const std::string& name, const std::set<std::string>& present,
                      const std::set<std::string>& tiles) {
  if (!is_dotkiln_outline_name(name)) return false;
  const std::string tile = tile_of_outline(name);
  return present.contains(tile) && !tiles.contains(tile);
}

}  // namespace

std::vector<std::string> foreign_outlines(const std::string& tile_directory,
                                          const std::vector<std::int32_t>& tile_codes) {
  const std::set<std::string> tiles = tile_names(tile_codes);
  const std::vector<std::string> names = folder_names(tile_directory);
  const std::set<std::string> present(names.begin(), names.end());
  std::vector<std::string> foreign;
  for (const std::string& name : names) {
    if (!is_imported_name(name) || is_stale_outline(name, present, tiles)) continue;
    if (!tiles.contains(tile_of_outline(name))) foreign.push_back(name);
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
    if (is_stale_outline(name, present, tiles)) remove_file(path_join(tile_directory, name));
  }
}

std::string outline_of_tile(const std::string& tile) {
  return tile.substr(0, tile.size() - tile_suffix.size()) + std::string(outline_suffix);
}

bool is_tile_like_name(const std::string& name) {
  // What the script's u*.svg takes in, and what the tracer makes of u*.pbm.
  return name.starts_with('u') && (name.ends_with(tile_suffix) || name.ends_with(outline_suffix));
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
