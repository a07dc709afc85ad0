#include "output/bdf_writer.hpp"

#include "output/number_text.hpp"
#include "platform/hex_digits.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

int scalable_width(const ScalableWidths& widths, std::size_t width) {
  if (width == 6) return widths.of_6_cells;
  if (width == 8) return widths.of_8_cells;
  return 1024;
}

BdfBox bdf_box(const GlyphPattern& pattern) {
  const int height = static_cast<int>(pattern.size());
  const int width = pattern.empty() ? 0 : static_cast<int>(pattern[0].size());
  return {width, height, 0, -2, width};
}

std::optional<int> header_integer(std::string_view header, std::string_view name) {
  for (std::size_t start = 0; start < header.size();) {
    std::size_t end = header.find('\n', start);
    if (end == std::string_view::npos) end = header.size();
    std::string_view line = header.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ' ') {
      std::string_view value = line.substr(name.size() + 1);
      while (value.starts_with(' ')) value.remove_prefix(1);
      while (value.ends_with(' ')) value.remove_suffix(1);
      const bool negative = value.starts_with('-');
      if (negative) value.remove_prefix(1);
      // A line box of more than a few thousand pixels is no font's.
      if (value.empty() || value.size() > 6) return std::nullopt;
      int number = 0;
      for (const char digit : value) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + (digit - '0');
      }
      return negative ? -number : number;
    }
    start = end + 1;
  }
  return std::nullopt;
}

namespace {

constexpr std::string_view chars_head = "CHARS ";

// Where the value of the first line that begins with "CHARS " starts, and where its line ends.
std::optional<std::pair<std::size_t, std::size_t>> chars_span(std::string_view header) {
  for (std::size_t start = 0; start < header.size();) {
    std::size_t end = header.find('\n', start);
    if (end == std::string_view::npos) end = header.size();
    if (header.substr(start, end - start).starts_with(chars_head)) {
      std::size_t value_end = end;
      if (value_end > start && header[value_end - 1] == '\r') --value_end;
      return std::pair{start + chars_head.size(), value_end};
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> chars_value(std::string_view header) {
  const auto span = chars_span(header);
  if (!span) return std::nullopt;
  return header.substr(span->first, span->second - span->first);
}

std::string with_chars(std::string_view header, std::size_t count) {
  const auto span = chars_span(header);
  if (!span) return std::string(header);
  std::string result(header.substr(0, span->first));
  result += std::to_string(count);
  result += header.substr(span->second);
  return result;
}

void write_bdf_header(std::string_view header, BufferedWriter& writer) {
  stop_on_failure(StopKind::error, [&] { writer.write(header); });
}

// The ink bits of eight cells, first cell in the top bit.
static unsigned pack_byte(const std::uint8_t* cells) {
  unsigned byte = 0;
  for (int i = 0; i < 8; ++i) byte = (byte << 1) | (cells[i] != 0 ? 1u : 0u);
  return byte;
}

// One bitmap line: the cells packed into bytes, first cell in the top bit of
// the first byte, two hex digits a byte. For rows of up to 32 cells this is
// the 32-bit value shifted to whole bytes and written "%0<2*bytes>x"; longer
// rows simply carry on byte by byte instead of losing their first cells.
static void write_row(const std::vector<std::uint8_t>& row, BufferedWriter& writer) {
  char line[2 * 64 + 1];
  const std::size_t n = row.size();
  const std::uint8_t* cells = row.data();
  std::size_t used = 0;
  for (std::size_t start = 0; start < n; start += 8) {
    unsigned byte;
    if (n - start >= 8) {
      byte = pack_byte(cells + start);
    } else {
      std::uint8_t last[8] = {};  // the bits behind the last cell stay 0
      for (std::size_t i = start; i < n; ++i) last[i - start] = cells[i];
      byte = pack_byte(last);
    }
    line[used++] = hex_digit(byte >> 4);
    line[used++] = hex_digit(byte);
    if (used == sizeof line - 1) {
      writer.write({line, used});
      used = 0;
    }
  }
  line[used++] = '\n';
  writer.write({line, used});
}

void write_bdf_glyph(const ScalableWidths& widths, std::int32_t code, const GlyphPattern& pattern,
                     BufferedWriter& writer) {
  const BdfBox box = bdf_box(pattern);

  stop_on_failure(StopKind::error, [&] {
    writer.write("STARTCHAR ");
    writer.write(signed_hex_text(code, 4).view());
    writer.write("\nENCODING ");
    writer.write(decimal_text(code).view());
    writer.write("\nSWIDTH ");
    writer.write(decimal_text(scalable_width(widths, static_cast<std::size_t>(box.width))).view());
    writer.write(" 0\nDWIDTH ");
    writer.write(decimal_text(box.advance).view());
    writer.write(" 0\nBBX ");
    writer.write(decimal_text(box.width).view());
    writer.put(' ');
    writer.write(decimal_text(box.height).view());
    writer.put(' ');
    writer.write(decimal_text(box.x_offset).view());
    writer.put(' ');
    writer.write(decimal_text(box.y_offset).view());
    writer.write("\nBITMAP\n");
    for (const std::vector<std::uint8_t>& row : pattern) write_row(row, writer);
    writer.write("ENDCHAR\n");
  });
}

void end_bdf_font(BufferedWriter& writer) {
  stop_on_failure(StopKind::error, [&] {
    writer.write("ENDFONT\n");
    writer.close();
  });
}

}  // namespace dotkiln
