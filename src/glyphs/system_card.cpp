#include "glyphs/system_card.hpp"

#include "output/number_text.hpp"
#include "platform/console.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

// The processor sees the ROM's last 8 KiB bank at 0xE000; the image maps an
// address A to the file offset A - 0xE000.
static constexpr std::int64_t bank_base = 0xE000;

// The byte at an offset, or -1 when the offset lies outside the image.
static int byte_at(const Bytes& image, std::int64_t offset) {
  if (offset < 0 || offset >= static_cast<std::int64_t>(image.size())) return -1;
  return static_cast<unsigned char>(image[static_cast<std::size_t>(offset)]);
}

// A little-endian 16-bit word, or -1 when either byte lies outside the image.
static std::int64_t word_at(const Bytes& image, std::int64_t offset) {
  const int low = byte_at(image, offset);
  const int high = byte_at(image, offset + 1);
  if (low < 0 || high < 0) return -1;
  return low + 256 * high;
}

// The byte that the processor reads at `address`, or -1 when the address
// has no place in the image.
static int byte_at_address(const Bytes& image, std::int64_t address) {
  if (address < bank_base) return -1;
  return byte_at(image, address - bank_base);
}

std::string card_version(const Bytes& image) {
  constexpr int jmp_absolute = 0x4C;
  constexpr int ldx_absolute = 0xAE;
  constexpr int ldy_absolute = 0xAC;
  if (byte_at(image, 0x5A) != jmp_absolute) return "";
  const std::int64_t jump_target = word_at(image, 0x5B);
  if (jump_target < bank_base) return "";
  const std::int64_t code_offset = jump_target - bank_base;
  if (byte_at(image, code_offset) != ldx_absolute) return "";
  if (byte_at(image, code_offset + 3) != ldy_absolute) return "";
  const std::int64_t major_address = word_at(image, code_offset + 1);
  const std::int64_t minor_address = word_at(image, code_offset + 4);
  const int major = major_address < 0 ? -1 : byte_at_address(image, major_address);
  const int minor = minor_address < 0 ? -1 : byte_at_address(image, minor_address);
  if (major < 0 || minor < 0) return "";
  std::string version;
  version += hex_text(static_cast<std::uint64_t>(major)).view();
  version += '.';
  version += hex_text(static_cast<std::uint64_t>(minor), 2).view();
  if (version.back() == '0') version.pop_back();
  return version;
}

static void check_record(const Bytes& image, std::int64_t position, int size) {
  if (position >= 0 && position <= static_cast<std::int64_t>(image.size()) - size) return;
  error_stop("glyph record of " + std::to_string(size) + " bytes at offset " + std::to_string(position) +
             " lies outside the image of " + std::to_string(image.size()) + " bytes");
}

// Decoders write every cell, so a pattern of the right shape is reused as it is.
static void shape(GlyphPattern& pattern, std::size_t size) {
  bool fits = pattern.size() == size;
  for (const auto& row : pattern) fits = fits && row.size() == size;
  if (!fits) pattern = make_pattern(static_cast<int>(size), static_cast<int>(size));
}

static void set_row(std::vector<std::uint8_t>& row, unsigned value, int cells) {
  for (int x = 0; x < cells; ++x) row[static_cast<std::size_t>(x)] = (value >> (cells - 1 - x)) & 1;
}

void dump_pattern(const GlyphPattern& pattern) {
  std::string text;
  text.reserve(pattern.size() * (pattern.size() + 1) + 1);
  for (const auto& row : pattern) {
    for (std::uint8_t cell : row) text += static_cast<char>('0' + cell);
    text += '\n';
  }
  text += '\n';
  console_write(text);
}

void decode_record_12(const Bytes& image, const std::int64_t& position, GlyphPattern& pattern) {
  check_record(image, position, 18);
  shape(pattern, 12);
  const auto* record = reinterpret_cast<const unsigned char*>(image.data()) + position;
  for (int pair = 0; pair < 6; ++pair, record += 3) {
    set_row(pattern[static_cast<std::size_t>(2 * pair)], record[0] * 16u + (record[1] >> 4), 12);
    set_row(pattern[static_cast<std::size_t>(2 * pair + 1)], (record[1] & 0x0Fu) * 256u + record[2], 12);
  }
}

void decode_record_16(const Bytes& image, const std::int64_t& position, GlyphPattern& pattern) {
  check_record(image, position, 32);
  shape(pattern, 16);
  const auto* record = reinterpret_cast<const unsigned char*>(image.data()) + position;
  for (std::size_t y = 0; y < 16; ++y, record += 2) set_row(pattern[y], record[0] * 256u + record[1], 16);
}

}  // namespace dotkiln
