/*
 * Names a configuration field for messages by its address. A call pairs the address of every
 * string in the given records with its JSON key and role, then searches the pairs for the address
 * of the field passed in.
 */
#include "mapping/settings.hpp"

#include <array>
#include <utility>

namespace dotkiln {

SettingKey setting_key(const JsonSetting& setting, const std::string& field) {
  const DataSetting& data = setting.Data;
  const BatchSetting& batch = setting.Batch;
  // The addresses belong to this one `setting`, so the table is built anew on each call. A string
  // added to the records needs an entry here, or its lookup ends with an empty key.
  const std::array<std::pair<const std::string*, SettingKey>, 18> keys = {{
      {&setting.OutputBdf, {"\"outputBdf\"", "the BDF font"}},
      {&setting.FontForgeScript, {"\"fontForgeScript\"", "the FontForge script"}},
      {&setting.FontForgeProject, {"\"fontForgeProject\"", "the FontForge project"}},
      {&setting.WorkTtf, {"\"workTtf\"", "the intermediate TrueType font"}},
      {&setting.PbmDir, {"\"pbmDir\"", "the tile folder"}},
      {&data.Cp932Table, {"\"data\".\"cp932Table\"", "the Shift_JIS table"}},
      {&data.BdfHeader12, {"\"data\".\"bdfHeader12\"", "the BDF header"}},
      {&data.BdfHeader16, {"\"data\".\"bdfHeader16\"", "the BDF header"}},
      {&data.BdfFont6x12, {"\"data\".\"bdfFont6x12\"", "the ANK font"}},
      {&data.BdfFont8x16, {"\"data\".\"bdfFont8x16\"", "the ANK font"}},
      {&data.BdfFont8x12, {"\"data\".\"bdfFont8x12\"", "the ANK font"}},
      {&data.FontForgeTemplate, {"\"data\".\"fontForgeTemplate\"", "the FontForge template"}},
      {&batch.PotraceExe, {"\"batch\".\"potraceExe\"", "the tracer"}},
      {&batch.FontForgeExe, {"\"batch\".\"fontForgeExe\"", "FontForge"}},
      {&batch.TtxExe, {"\"batch\".\"ttxExe\"", "ttx"}},
      {&batch.TtxXml, {"\"batch\".\"ttxXml\"", "the OS/2 dump"}},
      {&batch.EditedTtxXml, {"\"batch\".\"editedTtxXml\"", "the patched OS/2 dump"}},
      {&batch.FontVersion, {"\"batch\".\"fontVersion\"", "the font version"}},
  }};
  for (const auto& [address, key] : keys) {
    // Compares addresses, not text: unset fields are all empty and would look alike. A copy of a
    // field therefore matches nothing.
    if (address == &field) return key;
  }
  return {};
}

}  // namespace dotkiln
