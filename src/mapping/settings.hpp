#pragma once
// The configuration records: every value a path or program name, as the
// configuration file gives it (empty when the file does not set it).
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

// The configuration key of a field ("data"."cp932Table") and what the run
// uses it for ("the Shift_JIS table"), for messages.
struct SettingKey {
  std::string key_path;
  const char* role = "";
};

// The key of `field`, which must be a field of `setting` (found by address).
SettingKey setting_key(const JsonSetting& setting, const std::string& field);

}  // namespace dotkiln
