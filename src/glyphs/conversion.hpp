#pragma once
// The record of one conversion: everything the run fixes before the first
// glyph, built by the run and handed by reference to whatever reads it.
#include <string>
#include <vector>

#include "mapping/code_maps.hpp"
#include "mapping/configuration.hpp"
#include "mapping/font_type.hpp"
#include "mapping/run_files.hpp"
#include "output/bdf_writer.hpp"
#include "platform/interrupt.hpp"

namespace dotkiln {

struct Conversion {
  FontTypeRow font = font_types[0];
  std::string config_filename;  // where the configuration came from, for messages
  Configuration config;
  std::vector<RunFile> files;   // the files this run reads and writes, once known
  std::string image_version;    // empty when the image carries none
  CodeMap jis_to_unicode;       // JIS code to code point
  CodeMap ank_to_unicode;       // ANK font code to code point
  bool verbose_mode = false;
  const InterruptWatch* interrupts = nullptr;  // the run's; none where a test calls a part of it
};

// The SWIDTH values of the conversion's font type.
inline ScalableWidths scalable_widths(const FontTypeRow& font) {
  return {font.scalable_width_6, font.scalable_width_8};
}

}  // namespace dotkiln
