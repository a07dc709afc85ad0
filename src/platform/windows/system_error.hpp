#pragma once
// Windows error codes in the words the POSIX build uses for the same
// situation, so that messages read alike on both.
#include <string>

namespace dotkiln {

// The reason text for a GetLastError() value.
std::string windows_error_reason(unsigned long error);

[[noreturn]] void throw_windows_failure(std::string operation, std::string path, unsigned long error);

}  // namespace dotkiln
