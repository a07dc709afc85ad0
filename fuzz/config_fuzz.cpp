// Any bytes as a configuration file: decoded or refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cmd/config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  dotkiln::Configuration setting;
  std::string error;
  if (!dotkiln::decode_config(text, "fuzz.json", setting, error) && error.find("fuzz.json: ") != 0) std::abort();
  return 0;
}
