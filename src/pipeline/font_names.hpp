#pragma once
// The names the FontForge script gives the font.
#include <string>

#include "mapping/font_type.hpp"

namespace dotkiln {

// "PC Engine <short name>dot", followed by " V<version>" when there is a version.
std::string font_family_name(const FontTypeRow& font, const std::string& version);

// The family name with every full stop, vertical bar, parenthesis and space
// turned into an underscore.
std::string postscript_name(const std::string& family_name);

}  // namespace dotkiln
