#pragma once
// The configuration of a small 12-dot batch run whose files all lie in the
// working folder (table.txt, header.bdf, ank.bdf, template.sfd in; out.bdf,
// font.pe, tiles/ and the programs' work files out), shared by the tests
// that run the whole program on it.
#include <string>

#include <nlohmann/json.hpp>

namespace dotkiln::testing {

// `programs` comes before each program's name: "./" for stand-ins in the
// working folder.
inline nlohmann::json small_batch_config(const std::string& programs) {
  return {
      {"outputBdf", "out.bdf"},
      {"fontForgeScript", "font.pe"},
      {"fontForgeProject", "project.sfd"},
      {"workTtf", "work.ttf"},
      {"pbmDir", "tiles"},
      {"data",
       {{"cp932Table", "table.txt"},
        {"bdfHeader12", "header.bdf"},
        {"bdfFont6x12", "ank.bdf"},
        {"fontForgeTemplate", "template.sfd"}}},
      {"batch",
       {{"potraceExe", programs + "potrace"},
        {"fontForgeExe", programs + "fontforge"},
        {"ttxExe", programs + "ttx"},
        {"ttxXml", "os2.ttx"},
        {"editedTtxXml", "os2_edited.ttx"},
        {"fontVersion", "1.0"}}},
  };
}

}  // namespace dotkiln::testing
