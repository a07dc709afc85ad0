// Any argument list (arguments split at NUL bytes): read, or refused with a
// message; every message that quotes a value quotes it in valid escaped form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmd/options.hpp"
#include "cmd/quoted_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  dotkiln::ParseResult result = dotkiln::parse_command_line(args);
  if (result.outcome == dotkiln::ParseOutcome::error && result.message.empty()) std::abort();
  for (const std::string& arg : args) {
    const std::string quoted = dotkiln::quote_text(arg);
    // Quoting never lets a raw control byte or an unescaped quote through.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') std::abort();
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(quoted[i]);
      if (c < 0x20 || c == 0x7F) std::abort();
      if (c == '\\') ++i;  // the escaped character
      else if (c == '"') std::abort();
    }
  }
  return 0;
}
