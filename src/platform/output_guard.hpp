#pragma once
// Whether two paths name one file: how the run knows that an output would
// take the place of another of its files.
#include <cstdint>
#include <optional>
#include <string>

namespace dotkiln {

// Which file a path reaches: its volume and its number there.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file `path` reaches (links followed); none
// for a folder, a device, or nothing there.
std::optional<FileIdentity> file_identity(const std::string& path);

// Whether `path` is a symbolic link that leads nowhere: writing through it
// would make a file at a place the user did not name.
bool is_dangling_link(const std::string& path);

// Whether `path` itself is a symbolic link (on Windows any reparse point: a
// link or a junction), wherever it leads.
bool is_link(const std::string& path);

// The folder as the system will reach it when the run writes into it: a
// ".." after a symbolic link climbs from the link's target, and after a
// folder not made yet from that folder. On POSIX a path with a ".." step
// comes back resolved (absolute); on Windows, which folds ".." by the text
// as dotkiln's own path join does, and without one, `path` comes back as it is.
std::string resolved_folder(const std::string& path);

// Whether `path` names `folder` or a folder above it, however either is
// spelt; either may not exist yet.
bool is_folder_or_above(const std::string& path, const std::string& folder);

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
