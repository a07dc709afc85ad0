#pragma once
// Whether two paths name one file: how the run knows that an output would
// take the place of another of its files.
#include <string>

namespace dotkiln {

// Whether two paths name the same file: one existing regular file however
// they are spelt (links included), or, when one of them does not exist yet,
// the same place once what exists of each is resolved. Devices and folders
// are no file of this kind: they never match.
bool same_file(const std::string& first, const std::string& second);

// Whether the file `path` lies (or would be created) directly in `folder`,
// however either is spelt; an empty folder is the working directory.
bool lies_in_folder(const std::string& path, const std::string& folder);

// Whether the folder the file `path` would be created in is there when the
// run writes it: it exists, or it is `made_folder` (which the run makes
// first, with every folder above it) or a folder above that.
bool folder_ready_for(const std::string& path, const std::string& made_folder);

}  // namespace dotkiln
