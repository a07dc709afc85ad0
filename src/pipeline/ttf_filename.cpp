#include "pipeline/ttf_filename.hpp"

#include <string>

namespace dotkiln {

std::string ttf_filename(const FontTypeRow& font, const std::string& image_version, const std::string& ttf_option) {
  if (!ttf_option.empty()) return ttf_option;
  std::string short_name(font.short_name);
  std::erase_if(short_name, [](char c) { return c == '(' || c == ')' || c == '|'; });
  if (image_version.empty()) return "pcengine_" + short_name + ".ttf";
  return "pcengine_" + short_name + "_V" + image_version + ".ttf";
}

}  // namespace dotkiln
