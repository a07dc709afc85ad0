#pragma once
#include <string>

#include "mapping/font_type.hpp"

namespace dotkiln {

// The name of the finished TrueType file: the ttf option when it is set,
// otherwise "pcengine_<short name without ( ) |>[_V<version>].ttf" from
// the font type and the image version.
std::string ttf_filename(const FontTypeRow& font, const std::string& image_version, const std::string& ttf_option);

}  // namespace dotkiln
