#pragma once
#include <string>

namespace dotkiln {

void output_font_forge_script(const std::string& font_full_name, const std::string& bdf_filename,
                              const std::string& script_filename);

}  // namespace dotkiln
