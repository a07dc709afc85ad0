#pragma once
#include <string>

namespace dotkiln {

// The name of the finished TrueType file: the ttf option when it is set,
// otherwise "pcengine_<short name without ( ) |>[_V<version>].ttf" from
// font_type and image_version.
std::string ttf_filename(const std::string& ttf_option);

}  // namespace dotkiln
