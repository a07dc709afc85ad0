#pragma once
// The record of one conversion: everything the run fixes before the first
// glyph, built by the run and handed by reference to whatever reads it.
#include <string>

#include "mapping/code_maps.hpp"
#include "mapping/font_type.hpp"
#include "mapping/settings.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

struct Conversion {
  FontTypeRow font = font_types[0];
  std::string config_filename;  // where the setting came from, for messages
  JsonSetting setting;
  std::string image_version;  // empty when the image carries none
  CodeMap c2u_mapping;        // JIS code to code point
  CodeMap ank_mapping;        // ANK font code to code point
  bool verbose_mode = false;
};

// Stops with `kind` when `field` (a field of conversion.setting) is empty:
// 'dotkiln16.json: "data"."cp932Table" (the Shift_JIS table) is not set'.
void require_setting(const Conversion& conversion, const std::string& field, StopKind kind);

// Where a path came from, for a message that it could not be opened: the key
// or option, and for a relative path the working directory it is taken from.
std::string path_origin(const std::string& path, const std::string& source);
std::string setting_origin(const Conversion& conversion, const std::string& field);

// Runs `work`; a stop that says `path` could not be opened or read gets
// `origin` added in parentheses.
template <class Work>
decltype(auto) with_origin(const std::string& path, const std::string& origin, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (Stop& stop) {
    for (const char* operation : {"open ", "read "}) {
      if (stop.text.starts_with(operation + path + ": ")) {
        stop.text += " (" + origin + ")";
        break;
      }
    }
    throw;
  }
}

}  // namespace dotkiln
