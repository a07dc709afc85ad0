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

// The whole content of the file at `path`.
std::string read_whole_file(const std::string& path);

// Opens `path` for reading.
FileHandle open_input_file(const std::string& path);
// Reads up to `size` bytes into `data`; 0 at the end of the file. `path`
// names the file in a failure.
std::size_t read_some(FileHandle file, const std::string& path, char* data, std::size_t size);

// Creates `path` or empties it, opened for reading and writing, mode 0644.
FileHandle create_output_file(const std::string& path);
// Writes all `size` bytes of `data`.
void write_all(FileHandle file, const std::string& path, const char* data, std::size_t size);
// Closes the file; a failure to close is a Failure too (the last buffered
// bytes may not have reached the disk).
void close_file(FileHandle file, const std::string& path);
// Closes the file when a stop is already under way: errors are not looked at.
void release_file(FileHandle file) noexcept;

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
