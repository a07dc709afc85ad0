// Any bytes as an OS/2 table dump: the patched dump holds the same lines, each
// ended by a line feed, and a line is changed exactly when std::regex finds
// the xAvgCharWidth expression in it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "programs/os2_patch.hpp"
#include "fuzz_files.hpp"

namespace {

// std::regex backtracks through every way of cutting a line at its blanks
// and recurses per character, so it serves as the oracle only for short lines
// with few blanks; and its "." stops at a carriage return, where the
// Perl-style "." goes on.
bool oracle_can_judge(const std::string& line) {
  return line.size() <= 2048 && std::count(line.begin(), line.end(), ' ') <= 12 && line.find('\r') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dump = dotkiln::fuzz::work_dir() + "/os2.ttx";
  static const std::string edited = dotkiln::fuzz::work_dir() + "/os2_edited.ttx";
  dotkiln::fuzz::write_bytes(dump, data, size);
  dotkiln::patch_average_width(dump, std::size_t{1} << 30, edited, false);

  static const std::regex expression("<xAvgCharWidth (.+ )*value=\"(\\d+)\"");
  std::string expected;
  for (const std::string& line : dotkiln::fuzz::text_lines({reinterpret_cast<const char*>(data), size})) {
    std::string patched = line;
    if (oracle_can_judge(line)) {
      std::smatch match;
      if (std::regex_search(line, match, expression))
        patched = line.substr(0, static_cast<std::size_t>(match.position(2))) + "1024" +
                  line.substr(static_cast<std::size_t>(match.position(2) + match.length(2)));
    } else if (auto found = dotkiln::avg_char_width_value(line)) {
      patched = dotkiln::with_average_width(line, *found, "1024");
    }
    expected += patched;
    expected += '\n';
  }
  if (dotkiln::fuzz::read_bytes(edited) != expected) std::abort();
  return 0;
}
