#pragma once
// Process-wide run parameters: set once by the run, read afterwards.
#include <string>

#include "cmd/config.hpp"
#include "cmd/font_type.hpp"

namespace dotkiln {

extern FontSize font_type;
extern int font_height;
extern int font_width_ank;
extern std::string image_version;
extern std::string pbm_dir;
extern bool verbose_mode;
extern JsonSetting json_setting;

}  // namespace dotkiln
