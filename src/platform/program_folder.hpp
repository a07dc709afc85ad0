#pragma once
// Where the running program lies, for the files installed beside it.
#include <string>

namespace dotkiln {

// The folder of the running program's file, links resolved; empty when the
// system does not say.
std::string program_folder();

}  // namespace dotkiln
