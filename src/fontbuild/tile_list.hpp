#pragma once
// The tracer's input files. potrace does not expand wildcards, so the tile
// pattern is expanded here, and the list is cut into pieces that each fit on
// one command line.
#include <cstddef>
#include <string>
#include <vector>

namespace dotkiln {

// The paths of the files that `pattern`, a directory part and "*.pbm", names:
// the directory part followed by each entry whose name ends in ".pbm" and does
// not begin with a full stop, sorted bytewise, with "./" before a path that
// would begin with a dash. A pattern that matches nothing
// comes back as itself, so the tracer reports the missing input. A directory
// that cannot be read is a fatal stop.
std::vector<std::string> tile_list(const std::string& pattern);

// Cuts `paths` into consecutive groups, in order, whose cost (argument_cost
// of each path) stays within `budget`; a path
// that alone is over the budget gets a group of its own.
std::vector<std::vector<std::string>> split_by_budget(const std::vector<std::string>& paths, std::size_t budget);

}  // namespace dotkiln
