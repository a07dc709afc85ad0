#pragma once
// The input kit installed with the program, for a first run that has no
// configuration yet.
#include <string>
#include <vector>

#include "mapping/font_type.hpp"

namespace dotkiln {

// What to tell someone whose default configuration is missing: where the
// kit's configurations lie and the command for one. Empty when no folder
// where the kit is installed holds them.
std::string installed_kit_advice();

// The kit's configuration of a font type: "dotkiln12.json".
std::string kit_configuration_name(const FontTypeRow& font);

// The folders where the input kit of the running program may lie, in the
// order they are looked at: where installing puts it, then the build's kit
// in a build tree; none when the system does not say where the program is.
std::vector<std::string> input_kit_places();

}  // namespace dotkiln
