#pragma once
// The record of one conversion: everything the run fixes before the first
// glyph, built by the run and handed by reference to whatever reads it.
#include <string>

#include "mapping/code_maps.hpp"
#include "mapping/font_type.hpp"
#include "mapping/settings.hpp"

namespace dotkiln {

struct Conversion {
  FontTypeRow font = font_types[0];
  JsonSetting setting;
  std::string image_version;  // empty when the image carries none
  CodeMap c2u_mapping;        // JIS code to code point
  CodeMap ank_mapping;        // ANK font code to code point
  bool verbose_mode = false;
};

}  // namespace dotkiln
