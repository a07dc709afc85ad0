/*
 * Makes a family name from size and version, and from that a PostScript name free of five
 * characters.
 */
#include "build/font_names.hpp"

#include <algorithm>

namespace dotkiln {

std::string font_family_name(FontSize type, const std::string& version) {
  std::string name = "PC Engine " + String(type) + "dot";
  if (!version.empty()) name += " V" + version;
  return name;
}

// One for one: "a.b (c)" becomes "a_b__c_".
std::string postscript_name(const std::string& family_name) {
  std::string name = family_name;
  std::replace_if(
      name.begin(), name.end(),
      [](char c) { return c == '.' || c == '|' || c == '(' || c == ')' || c == ' '; }, '_');
  return name;
}

}  // namespace dotkiln
