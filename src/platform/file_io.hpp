#pragma once
// The file system as the rest of the program sees it. Every function that can
// fail throws a Failure naming the operation and the path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dotkiln {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;

// The whole content of the file at `path`, which may hold at most `limit`
// bytes: a larger one (or an endless device) is a Failure "read" with
// too_large set, found before more than `limit` + 1 bytes are held.
std::string read_whole_file(const std::string& path, std::size_t limit);

// "4194304 bytes (4 MiB)": a size limit as messages give it.
std::string size_limit_text(std::size_t limit);
// The Failure of a read that went past `limit`; `size` is the file's, when known.
[[noreturn]] void throw_too_large(const std::string& path, std::size_t limit, std::size_t size = 0);

// Opens the regular file `path` for reading. Anything else (a FIFO, a
// device, a socket) is a Failure "open" with `not_a_file_reason`, found
// without waiting: the run never blocks on an input nor reads one without end.
FileHandle open_input_file(const std::string& path);
inline constexpr const char* not_a_file_reason = "not a file (a FIFO, device or socket); name a file";
// The size of a regular file, to make room before reading it; 0 when unknown.
std::size_t file_size_hint(FileHandle file);
// Reads up to `size` bytes into `data`; 0 at the end of the file. `path`
// names the file in a failure.
std::size_t read_some(FileHandle file, const std::string& path, char* data, std::size_t size);

// Creates `path` or empties it, opened for reading and writing, mode 0644.
FileHandle create_output_file(const std::string& path);

// The file a rename into `path` replaces: the target of a symbolic link
// (the link keeps pointing where it did), else `path` itself.
std::string rename_target(const std::string& path);

// Creates a new empty file beside the rename target of `path`, with a name
// no other file has ("NAME.dotkiln-XXXXXX.partial" and `suffix`), and
// returns its path: so that two runs never share one, and nothing that was
// there is taken over. Failing that, a Failure "open" naming `path`.
std::string create_file_beside(const std::string& path, const std::string& suffix = {});

// A new version of an output, written beside it and put in its place when
// complete. POSIX: made in the folder opened once, with O_CREAT|O_EXCL|
// O_NOFOLLOW, kept open until it is renamed within that folder, never
// opened again by name. Windows: made with CREATE_NEW, kept open likewise.
struct Replacement {
  std::string path;  // the new file, as messages name it; empty when the output is written in place
  FileHandle file = -1;
  FileHandle folder = -1;   // POSIX: the folder both lie in
  std::string name;         // the new file's name in the folder
  std::string target_name;  // the output's
};
// Where a new version of `path` is written before it replaces the old one:
// a new file beside it (so the rename stays on one volume), when `path` is
// a regular file or does not exist yet. Empty when the output is written
// in place: a device such as /dev/null, or a folder (whose open then fails
// as before). A regular file that is not writable, or a folder that takes
// no new file, is a Failure "open" naming `path`: nothing is ever written
// in place in its stead.
Replacement begin_replacement(const std::string& path);
// Closes the new file and puts it in the place of `path` in one step; a
// link at `path` keeps pointing where it did. It keeps the permission bits
// (no set-user or set-group bit) of the file it replaces when that is the
// user's own. Anything but a regular file or nothing at all in that place,
// or a new file that is no longer the one made, is a Failure "rename" (or
// "close"), the place left as it was.
void finish_replacement(Replacement& replacement, const std::string& path);
// As begin_replacement, for the file `name` in the folder `folder` that the
// run holds open (make_own_folder), `folder_path` naming it in messages.
// POSIX: made through that descriptor, never the folder's path; anything
// but a regular file or nothing at `name` is a Failure "open".
Replacement begin_replacement_in(FileHandle folder, const std::string& folder_path, const std::string& name);
// Removes the regular file `name` in the open `folder`, no link followed;
// errors are not looked at (it is only tidying up).
void remove_in_folder(FileHandle folder, const std::string& folder_path, const std::string& name) noexcept;
// Closes the new file and removes it, when a stop is under way.
void abandon_replacement(Replacement& replacement) noexcept;

// Fails, as opening `path` to write it would, when the regular file there
// cannot be written now: read-only, or held by another program (Windows
// says "in use by another program"). With `renamed`, what matters is
// whether it can be replaced: the folder of its rename target must take a
// new file, whether or not the file is there yet. Nothing is changed.
void check_replaceable(const std::string& path, bool renamed);
// Puts `replacement` in the place of `path` in one step; a link keeps
// pointing where it did, and anything but a regular file or nothing at all
// in that place is a Failure "rename", left as it was.
void replace_file(const std::string& replacement, const std::string& path);

// What a program's writing changes about a file: whether it is there, its
// size, when it was last written, and which file it is.
struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::int64_t written = 0;  // the last write time, in the system's own units
  std::uint64_t index = 0;   // the file's number on its volume
  bool operator==(const FileStamp&) const = default;
};
FileStamp file_stamp(const std::string& path);
// Removes a file; errors are not looked at (it is only tidying up).
void remove_file(const std::string& path) noexcept;

// Creates a new empty file with a unique name, its name beginning with
// `stem`, and returns its path: on POSIX in the folder of the user's own
// that the claims use too (platform/posix/private_folder.hpp), on Windows in
// the user's temporary folder.
std::string make_temporary_file(const std::string& stem);
// Writes all `size` bytes of `data`.
void write_all(FileHandle file, const std::string& path, const char* data, std::size_t size);
// Closes the file; a failure to close is a Failure too (the last buffered
// bytes may not have reached the disk).
void close_file(FileHandle file, const std::string& path);
// Closes the file when a stop is already under way: errors are not looked at.
void release_file(FileHandle file) noexcept;

// The working directory, as relative paths are taken from it.
std::string working_directory();

// What a path names, links followed.
enum class PathKind {
  missing,           // nothing (or a link to nothing)
  regular,           // a file
  character_device,  // /dev/null, NUL: written in place, never replaced
  directory,
  other,             // a FIFO, socket or block device: never an output
  unknown,           // the test itself failed
};
PathKind path_kind(const std::string& path);

enum class PathState { exists, missing, unknown };
// Whether `path` exists; `unknown` when the test itself failed for another reason.
PathState path_state(const std::string& path);

// Creates `path` and every missing parent, mode 0777 less the umask.
// Returns false when it could not; the caller decides whether that matters.
bool make_directories(const std::string& path);

// The names of the entries of the folder `path` ("." and ".." left out), in
// no particular order; a folder that does not exist has none. Any other
// error is a Failure with the operation "list".
std::vector<std::string> list_directory(const std::string& path);

}  // namespace dotkiln
