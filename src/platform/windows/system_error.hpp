#pragma once
// Windows error codes in Windows' own words: the system's message for the
// code, in the language it speaks to its user, with the code's number.
#include <string>

namespace dotkiln {

// The reason text for a GetLastError() value. A file another program holds
// gets advice instead: the system's words do not say what to do.
std::string windows_error_reason(unsigned long error);

[[noreturn]] void throw_windows_failure(std::string operation, std::string path, unsigned long error);

}  // namespace dotkiln
