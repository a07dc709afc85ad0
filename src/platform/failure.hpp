#pragma once
// The one way the platform layer reports that the outside world said no: it
// throws a Failure naming the operation, the path and the system's reason.
// Whether that ends the run with a fatal or an error stop is its caller's call.
#include <cstddef>
#include <string>

namespace dotkiln {

struct Failure {
  std::string operation;  // "open", "read", "write", "close", "cannot start", ...
  std::string path;       // the file, folder or program it was about
  std::string reason;     // the system's words for the error
  bool too_large = false;  // a read stopped at its size limit
  std::size_t size = 0;    // of a file too large to read, when the open file told it

  // "operation path: reason", as every message about a file reads.
  std::string text() const;
};

// `path` as messages show it: a control character (a line feed that a
// single backslash before "n" in JSON made, say) as its escape, \n, \t,
// \xNN, so the message stays on its line and shows what is there.
std::string shown_path(const std::string& path);

// Whether `path` holds a control character.
bool has_control_character(const std::string& path);

// The system's words for an errno value.
std::string error_reason(int error_number);

[[noreturn]] void throw_failure(std::string operation, std::string path, int error_number);

}  // namespace dotkiln
