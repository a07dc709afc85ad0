/*
 * Ties settings to the messages about them: a missing one stops the run under its key path and
 * role, and a path is described by where it came from.
 */
#include "glyphs/conversion.hpp"

#include "platform/file_io.hpp"
#include "platform/path_join.hpp"

namespace dotkiln {

void require_setting(const Conversion& conversion, const std::string& field, StopKind kind) {
  if (!field.empty()) return;
  const SettingKey key = setting_key(conversion.setting, field);
  throw Stop{kind, conversion.config_filename + ": " + key.key_path + " (" + key.role + ") is not set"};
}

std::string path_origin(const std::string& path, const std::string& source) {
  // Only a relative path depends on the working directory, so an absolute one keeps the plain
  // source.
  if (!is_relative_path(path)) return source;
  return source + "; relative paths are taken from the working directory " + working_directory();
}

std::string setting_origin(const Conversion& conversion, const std::string& field) {
  return path_origin(field, setting_key(conversion.setting, field).key_path + " in " + conversion.config_filename);
}

}  // namespace dotkiln
