#pragma once
// The input kit installed with the program, for a first run that has no
// configuration yet.
#include <string>

namespace dotkiln {

// What to tell someone whose default configuration is missing: where the
// kit's configurations lie and the command for one. Empty when no folder
// where the kit is installed holds them.
std::string installed_kit_advice();

}  // namespace dotkiln
