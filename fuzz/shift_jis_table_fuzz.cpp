// Any bytes as a Shift_JIS table: read whole, and the lines that count are
// exactly those std::regex finds for "^0x(\w+)\s+0x(\w+)", the last one for a
// key winning.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "fuzz_files.hpp"
#include "mapping/code_maps.hpp"
#include "platform/input_numbers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string table = dotkiln::fuzz::work_dir() + "/table.txt";
  dotkiln::fuzz::write_bytes(table, data, size);
  const dotkiln::CodeMap jis_to_unicode = dotkiln::read_shift_jis_table(table, std::size_t{1} << 30);

  const std::vector<std::string> lines = dotkiln::fuzz::text_lines({reinterpret_cast<const char*>(data), size});
  // std::regex recurses per character; long lines are left to the unit tests.
  if (std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.size() > 2048; })) return 0;
  // \s spelled out: std::regex's class would take a vertical tab as well.
  static const std::regex counting("^0x(\\w+)[ \\t\\n\\f\\r]+0x(\\w+)");
  dotkiln::CodeMap expected;
  for (const std::string& line : lines) {
    std::smatch match;
    if (!std::regex_search(line, match, counting, std::regex_constants::match_continuous)) continue;
    const auto shift_jis = static_cast<std::uint32_t>(dotkiln::read_hex_int32(match[1].str()));
    expected[dotkiln::shift_jis_to_jis_key(shift_jis)] =
        static_cast<std::uint32_t>(dotkiln::read_hex_int32(match[2].str()));
  }
  if (expected != jis_to_unicode) std::abort();
  return 0;
}
