#pragma once
// The configuration records: every value a path, a program, the font type or
// the font version, as the configuration file gives it (empty when it does not).
// The keys each field is read from are in the table of the run's files.
#include <string>

namespace dotkiln {

struct DataFiles {
  std::string shift_jis_table;
  std::string bdf_header_12;
  std::string bdf_header_16;
  std::string ank_font_6x12;
  std::string ank_font_8x16;
  std::string ank_font_8x12;
  std::string fontforge_template;
};

struct BatchSettings {
  std::string potrace;
  std::string fontforge;
  std::string ttx;
  std::string os2_dump;
  std::string patched_os2_dump;
  std::string font_version;
  std::string woff2;  // the web font written beside the finished font; none when empty
  std::string builder;  // who builds the finished font: "tools" when empty, or "dotkiln"
  std::string bitmap_font;  // the bitmap-only OpenType font; none when empty
  std::string pcf_font;     // the PCF font, from the BDF text; none when empty
};

struct Configuration {
  std::string font_type;  // the -font_type value the configuration is made for; any when empty
  std::string output_bdf;
  std::string fontforge_script;
  std::string fontforge_project;
  std::string work_ttf;
  std::string tile_directory;
  DataFiles data;
  BatchSettings batch;
};

}  // namespace dotkiln
