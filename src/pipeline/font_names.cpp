#include "pipeline/font_names.hpp"

#include <algorithm>

namespace dotkiln {

std::string font_family_name(const FontTypeRow& font, const std::string& version) {
  std::string name = "PC Engine " + std::string(font.short_name) + "dot";
  if (!version.empty()) name += " V" + version;
  return name;
}

std::string postscript_name(const std::string& family_name) {
  std::string name = family_name;
  std::replace_if(
      name.begin(), name.end(),
      [](char character) { return character == '.' || character == '|' || character == '(' || character == ')' || character == ' '; }, '_');
  return name;
}

}  // namespace dotkiln
