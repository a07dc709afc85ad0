#include "programs/os2_patch.hpp"

#include "platform/buffered_writer.hpp"
#include "platform/console.hpp"
#include "platform/line_reader.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

static constexpr std::string_view head = "<xAvgCharWidth ";
static constexpr std::string_view value_open = "value=\"";

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the digits of value="DIGITS" at `pos`, or 0 when that text is not there.
static std::size_t value_digits_at(std::string_view line, std::size_t pos) {
  if (line.substr(pos, value_open.size()) != value_open) return 0;
  std::size_t end = pos + value_open.size();
  while (end < line.size() && is_digit(line[end])) ++end;
  const std::size_t digits = end - pos - value_open.size();
  return end < line.size() && line[end] == '"' ? digits : 0;
}

// Hand-matched: a backtracking engine takes exponential time on
// (.+ )* for a line with many blanks and no value, and std::regex recurses
// per character, which a 64 KiB line can overflow.
//
// After the head at p, (.+ )* takes either nothing or a piece of two or more
// characters that ends in a blank, so value= may begin at p or at any q >= p+2
// right after a blank. Greedy backtracking tries the last such q first and p
// last; the captured digits run as far as they go and must end at a '"'.
// Hence the value= preceded by a blank that lies furthest right is the one
// taken, provided the first head reaches it: with its p equal to that q or at
// least two before it. Later heads lie further right, so only the first counts.
std::optional<std::string_view> avg_char_width_value(std::string_view line) {
  const std::size_t first_head = line.find(head);
  if (first_head == std::string_view::npos) return std::nullopt;
  const std::size_t p = first_head + head.size();

  for (std::size_t q = line.size(); q >= p; --q) {  // p >= head.size(): no wrap-around
    if (line[q - 1] != ' ') continue;
    const std::size_t digits = value_digits_at(line, q);
    if (digits == 0) continue;
    if (q == p + 1) return std::nullopt;  // the piece before it would be one blank only
    return line.substr(q + value_open.size(), digits);
  }
  return std::nullopt;
}

std::string with_average_width(std::string_view line, std::string_view value, std::string_view replacement) {
  const auto start = static_cast<std::size_t>(value.data() - line.data());
  std::string result(line.substr(0, start));
  result += replacement;
  result += line.substr(start + value.size());
  return result;
}

void patch_average_width(const std::string& os2_dump, std::size_t limit, const std::string& patched_os2_dump,
                         bool verbose_mode) {
  // Every failure here, reading or writing, is fatal. The run has made sure
  // that the two are not one file.
  stop_on_failure(StopKind::fatal, [&] {
    LineReader in(os2_dump, limit);
    BufferedWriter out(patched_os2_dump, WriteMode::replace_when_complete);
    std::string line;
    while (in.next(line)) {
      if (std::optional<std::string_view> value = avg_char_width_value(line)) {
        if (verbose_mode) console_line("xAvgCharWidth value", *value);
        line = with_average_width(line, *value, "1024");
      }
      out.write(line);
      out.put('\n');
    }
    out.close();
    in.close();
  });
}

}  // namespace dotkiln
