#pragma once
// The record of one conversion: everything the run fixes before the first
// glyph, built by the run and handed by reference to whatever reads it.
#include <string>
#include <vector>

#include "mapping/code_maps.hpp"
#include "mapping/configuration.hpp"
#include "mapping/font_type.hpp"
#include "mapping/run_files.hpp"
#include "glyphs/run_report.hpp"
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
  unsigned processors = 1;      // programs run at once; the run sets the machine's count
  const InterruptWatch* interrupts = nullptr;  // the run's; none where a test calls a part of it
  RunReport* report = nullptr;  // where warnings go; the console when none
};

// A warning of the run ("warning: ..." without its line feed), to its report.
inline void warn(const Conversion& conversion, std::string text) {
  RunReport console;
  report_warning(conversion.report != nullptr ? *conversion.report : console, std::move(text));
}

// The SWIDTH values of the conversion's font type.
inline ScalableWidths scalable_widths(const FontTypeRow& font) {
  return {font.scalable_width_6, font.scalable_width_8};
}

}  // namespace dotkiln
