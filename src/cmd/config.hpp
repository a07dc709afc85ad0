#pragma once
// The configuration records, filled from the JSON configuration file.
#include <string>

namespace dotkiln {

struct DataSetting {
  std::string Cp932Table;
  std::string BdfHeader12;
  std::string BdfHeader16;
  std::string BdfFont6x12;
  std::string BdfFont8x16;
  std::string BdfFont8x12;
  std::string FontForgeTemplate;
};

struct BatchSetting {
  std::string PotraceExe;
  std::string FontForgeExe;
  std::string TtxExe;
  std::string TtxXml;
  std::string EditedTtxXml;
  std::string FontVersion;
};

struct JsonSetting {
  std::string OutputBdf;
  std::string FontForgeScript;
  std::string FontForgeProject;
  std::string WorkTtf;
  std::string PbmDir;
  DataSetting Data;
  BatchSetting Batch;
};

// Decodes the JSON text `text` (read from `filename`, which error texts name)
// into `setting`. Returns false with `error` set when the text is not valid
// JSON, its top level is not an object, or a known key has the wrong type.
bool decode_config(const std::string& text, const std::string& filename, JsonSetting& setting, std::string& error);

// Reads and decodes the configuration file into `json_setting`; any failure
// is a fatal stop.
void load_config(const std::string& config_filename);

}  // namespace dotkiln
