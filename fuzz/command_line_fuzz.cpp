// Any argument list (arguments split at NUL bytes): read, or refused with one
// of the documented messages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The list starts with one empty argument, so empty input still gives one, and each NUL byte
  // adds another: "-a", NUL, NUL, "b" becomes "-a", "" and "b".
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  const dotkiln::ParseResult result = dotkiln::parse_command_line(args);
  if (result.outcome != dotkiln::ParseOutcome::error) return 0;
  static constexpr std::string_view messages[] = {"flag provided but not defined: -", "flag needs an argument: -",
                                                  "invalid boolean value \"", "bad flag syntax: ",
                                                  "not an option: \"", "-image is empty: ",
                                                  "-config is empty: "};
  // Only the start of the message is compared, because what follows can quote the input. A message
  // that matches no start falls through to the abort, which the fuzzer reports as a crash.
  for (std::string_view start : messages) {
    if (result.message.compare(0, start.size(), start) == 0) return 0;
  }
  std::abort();
}
