#pragma once
#include <string>

#include "glyphs/conversion.hpp"

namespace dotkiln {

// Writes the FontForge script that imports the BDF font and the traced
// outlines and generates the TrueType font. A script that cannot be created
// or written is an error stop.
void write_fontforge_script(const Conversion& conversion, const std::string& font_full_name,
                              const std::string& bdf_filename, const std::string& script_filename);

}  // namespace dotkiln
