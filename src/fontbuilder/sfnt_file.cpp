#include <algorithm>
#include <cstdint>

#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {
namespace {

std::uint32_t checksum(const std::string& bytes, std::size_t begin, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < length; at += 4) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      word <<= 8;
      if (at + i < length) word |= static_cast<unsigned char>(bytes[begin + at + i]);
    }
    sum += word;
  }
  return sum;
}

}  // namespace

std::string sfnt_file(std::vector<FontTable> tables) {
  std::sort(tables.begin(), tables.end(), [](const FontTable& a, const FontTable& b) { return a.tag < b.tag; });
  const auto count = static_cast<unsigned>(tables.size());
  std::string file;
  put_u32(file, 0x00010000);
  put_u16(file, count);
  put_search_fields(file, count, 16);
  std::size_t offset = 12 + 16 * tables.size();
  std::size_t head_offset = 0;
  for (const FontTable& table : tables) {
    file += table.tag;
    put_u32(file, checksum(table.bytes, 0, table.bytes.size()));
    put_u32(file, static_cast<std::uint32_t>(offset));
    put_u32(file, static_cast<std::uint32_t>(table.bytes.size()));
    if (table.tag == "head") head_offset = offset;
    offset += (table.bytes.size() + 3) / 4 * 4;
  }
  for (const FontTable& table : tables) {
    file += table.bytes;
    file.append((4 - table.bytes.size() % 4) % 4, '\0');
  }
  // head's own checksum counts checkSumAdjustment as zero, as it is here.
  if (head_offset != 0) set_u32(file, head_offset + 8, 0xB1B0AFBAu - checksum(file, 0, file.size()));
  return file;
}

}  // namespace dotkiln
