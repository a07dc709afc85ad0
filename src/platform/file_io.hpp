#pragma once
// Whole-file reading, output file creation and directory handling: the file
// system as the rest of the program sees it.
#include <string>

namespace dotkiln {

// "open PATH: reason" style text for an errno value, naming the path.
std::string file_error_text(const std::string& operation, const std::string& path, int error_number);

// Reads the whole file into `out`. On failure returns false and sets `error`
// to a text that names the path.
bool read_whole_file(const std::string& path, std::string& out, std::string& error);

// Creates `path` or empties it, opened for reading and writing, mode 0644.
// Returns the descriptor, or -1 with `error` set.
int create_output_file(const std::string& path, std::string& error);

enum class PathState { exists, missing, unknown };
// Whether `path` exists; `unknown` when the test itself failed for another reason.
PathState path_state(const std::string& path);

// Creates `path` and every missing parent, mode 0777 less the umask.
// Returns false when it could not; the caller decides whether that matters.
bool make_directories(const std::string& path);

}  // namespace dotkiln
