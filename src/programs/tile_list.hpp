#pragma once
// The tracer's input files: exactly the tiles this run wrote, cut into pieces
// that each fit on one command line and keep every core busy.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dotkiln {

// The paths of the tiles of `tile_codes` in `tile_directory` (each once),
// sorted bytewise by name, with "./" (".\" on Windows) before a path that
// would begin with a dash.
std::vector<std::string> tile_list(const std::string& tile_directory, const std::vector<std::int32_t>& tile_codes);

// Removes the outlines in `tile_directory` named as dotkiln names a tile's
// ("u", four to six lowercase hexadecimal digits as the tiles write them,
// ".svg") that lie beside that tile and belong to no tile of `tile_codes`:
// left from an earlier run, they would join the font. Every other file
// (uCAFE.svg, u0.svg, an outline without its tile) is the user's and stays.
void remove_stale_outlines(const std::string& tile_directory, const std::vector<std::int32_t>& tile_codes);

// The names in `tile_directory` that the script's u*.svg would import and
// that are neither an outline of a tile of `tile_codes` nor one the
// clean-up removes, sorted: FontForge would import them into the font. A
// folder that cannot be listed is a Failure; one that does not exist has none.
std::vector<std::string> foreign_outlines(const std::string& tile_directory,
                                          const std::vector<std::int32_t>& tile_codes);

// The outline the tracer writes of a tile, beside it: u4e9c.svg of u4e9c.pbm.
std::string outline_of_tile(const std::string& tile);

// Whether a file name is one the tiles and outlines may take: "u*.pbm" or "u*.svg".
bool is_tile_like_name(const std::string& name);

// Cuts `paths` into consecutive groups, in order, whose cost (argument_cost
// of each path) stays within `budget`; a path that alone is over the budget
// gets a group of its own.
std::vector<std::vector<std::string>> split_by_budget(const std::vector<std::string>& paths, std::size_t budget);

// Cuts `paths` into `parts` consecutive groups of nearly equal size (fewer
// when there are fewer paths), each then cut by split_by_budget.
std::vector<std::vector<std::string>> split_for_tracing(const std::vector<std::string>& paths, std::size_t parts,
                                                        std::size_t budget);

}  // namespace dotkiln
