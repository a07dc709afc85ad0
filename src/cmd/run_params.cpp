/*
 * Defines the shared run parameters with their values before the run assigns any.
 */
#include "cmd/run_params.hpp"

namespace dotkiln {

FontSize font_type = font12;
int font_height = 12;
int font_width_ank = 6;
std::string image_version;
std::string pbm_dir;
bool verbose_mode = false;
JsonSetting json_setting;

}  // namespace dotkiln
