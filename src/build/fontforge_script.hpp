#pragma once
#include <string>

namespace dotkiln {

// Writes the FontForge script that imports the BDF font and the traced
// outlines and generates the TrueType font. Reads font_type, image_version,
// pbm_dir and json_setting. A script that cannot be created is an error stop.
void output_font_forge_script(const std::string& font_full_name, const std::string& bdf_filename,
                              const std::string& script_filename);

}  // namespace dotkiln
