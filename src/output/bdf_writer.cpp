#include "output/bdf_writer.hpp"

#include "cmd/run_params.hpp"
#include "cmd/stop.hpp"
#include "output/number_text.hpp"
#include "platform/file_io.hpp"

namespace dotkiln {

void out_bdf_header(const std::string& header_filename, BufferedWriter& writer) {
  std::string header;
  std::string error;
  if (!read_whole_file(header_filename, header, error)) fatal_stop(error);
  writer.write(header);
}

int scalable_width(FontSize type, std::size_t width) {
  if (width == 6) return type == font12 ? 512 : 1024;
  if (width == 8) {
    switch (type) {
      case font12: return 1024;
      case font12a8: return 682;
      case font16:
      case font16k12: return 512;
    }
  }
  return 1024;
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
static void write_row(const std::vector<std::uint8_t>& row, BufferedWriter& f) {
  static constexpr char digits[] = "0123456789abcdef";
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
    line[used++] = digits[byte >> 4];
    line[used++] = digits[byte & 0xF];
    if (used == sizeof line - 1) {
      f.write({line, used});
      used = 0;
    }
  }
  line[used++] = '\n';
  f.write({line, used});
}

void out_bdf(std::int32_t code, const GlyphPattern& c, BufferedWriter& f) {
  const std::size_t height = c.size();
  const std::size_t width = c.empty() ? 0 : c[0].size();
  const NumberText width_text = decimal_text(static_cast<std::int64_t>(width));

  f.write("STARTCHAR ");
  f.write(signed_hex_text(code, 4).view());
  f.write("\nENCODING ");
  f.write(decimal_text(code).view());
  f.write("\nSWIDTH ");
  f.write(decimal_text(scalable_width(font_type, width)).view());
  f.write(" 0\nDWIDTH ");
  f.write(width_text.view());
  f.write(" 0\nBBX ");
  f.write(width_text.view());
  f.put(' ');
  f.write(decimal_text(static_cast<std::int64_t>(height)).view());
  f.write(" 0 -2\nBITMAP\n");
  for (const std::vector<std::uint8_t>& row : c) write_row(row, f);
  f.write("ENDCHAR\n");
}

void close_bdf(BufferedWriter& writer) {
  writer.write("ENDFONT\n");
  writer.close();
}

}  // namespace dotkiln
