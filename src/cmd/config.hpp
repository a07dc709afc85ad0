#pragma once
// The configuration file: JSON decoded into the configuration records.
#include <string>
#include <vector>

#include "mapping/configuration.hpp"

namespace dotkiln {

// Decodes the JSON text `text` (read from `filename`, which error texts name)
// into `setting`. Returns false with `error` set when the text is not valid
// JSON, its top level is not an object, or a known key has the wrong type.
// Keys it does not know are left out, each with a line in `warnings`
// (without "warning: " and the line feed) naming the nearest known key.
bool decode_config(const std::string& text, const std::string& filename, Configuration& setting, std::string& error,
                   std::vector<std::string>& warnings);

// Reads and decodes the configuration file, writing its warnings to
// standard error; any failure is a fatal stop.
Configuration load_config(const std::string& config_filename);

}  // namespace dotkiln
