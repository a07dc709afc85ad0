#pragma once
// Whether a folder lies in the system's temporary folder, as a program
// opened from inside a zip does on Windows: Explorer copies it there alone.
#include <string>

namespace dotkiln {

// Never on POSIX, where no file manager runs a program out of an archive so.
bool is_in_temporary_folder(const std::string& folder);

}  // namespace dotkiln
