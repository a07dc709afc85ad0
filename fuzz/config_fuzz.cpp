// Any bytes as a configuration file: decoded or refused with a message, never
// a crash; each warning one line about an unknown key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmd/config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  dotkiln::Configuration setting;
  std::string error;
  std::vector<std::string> warnings;
  if (!dotkiln::decode_config(text, "fuzz.json", setting, error, warnings)) {
    if (error.find("fuzz.json: ") != 0 || !warnings.empty()) std::abort();
    return 0;
  }
  for (const std::string& warning : warnings) {
    if (warning.find("fuzz.json: unknown key ") != 0 || warning.find("; did you mean \"") == std::string::npos ||
        warning.find('\n') != std::string::npos)
      std::abort();
  }
  return 0;
}
