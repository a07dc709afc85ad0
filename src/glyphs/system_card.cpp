#include "glyphs/system_card.hpp"

#include "cmd/console.hpp"
#include "cmd/run_params.hpp"
#include "cmd/stop.hpp"
#include "output/number_text.hpp"

namespace dotkiln {

// The processor sees the ROM's last 8 KiB bank at 0xE000; the image maps an
// address A to the file offset A - 0xE000.
static constexpr std::int64_t bank_base = 0xE000;

static constexpr int glyph_count = 3418;

// The byte at an offset, or -1 when the offset lies outside the image.
static int byte_at(const Bytes& b, std::int64_t offset) {
  if (offset < 0 || offset >= static_cast<std::int64_t>(b.size())) return -1;
  return static_cast<unsigned char>(b[static_cast<std::size_t>(offset)]);
}

// A little-endian 16-bit word, or -1 when either byte lies outside the image.
static std::int64_t word_at(const Bytes& b, std::int64_t offset) {
  const int low = byte_at(b, offset);
  const int high = byte_at(b, offset + 1);
  if (low < 0 || high < 0) return -1;
  return low + 256 * high;
}

// The byte that the processor reads at `address`, or -1 when the address
// has no place in the image.
static int byte_at_address(const Bytes& b, std::int64_t address) {
  if (address < bank_base) return -1;
  return byte_at(b, address - bank_base);
}

std::string getver(const Bytes& b) {
  constexpr int jmp_absolute = 0x4C;
  constexpr int ldx_absolute = 0xAE;
  constexpr int ldy_absolute = 0xAC;
  if (byte_at(b, 0x5A) != jmp_absolute) return "";
  const std::int64_t jmp = word_at(b, 0x5B);
  if (jmp < bank_base) return "";
  const std::int64_t o = jmp - bank_base;
  if (byte_at(b, o) != ldx_absolute) return "";
  if (byte_at(b, o + 3) != ldy_absolute) return "";
  const std::int64_t ver_h = word_at(b, o + 1);
  const std::int64_t ver_l = word_at(b, o + 4);
  const int major = ver_h < 0 ? -1 : byte_at_address(b, ver_h);
  const int minor = ver_l < 0 ? -1 : byte_at_address(b, ver_l);
  if (major < 0 || minor < 0) return "";
  std::string ver;
  ver += hex_text(static_cast<std::uint64_t>(major)).view();
  ver += '.';
  ver += hex_text(static_cast<std::uint64_t>(minor), 2).view();
  if (ver.back() == '0') ver.pop_back();
  return ver;
}

static void check_record(const Bytes& b, std::int64_t pos, int size) {
  if (pos >= 0 && pos <= static_cast<std::int64_t>(b.size()) - size) return;
  error_stop("glyph record of " + std::to_string(size) + " bytes at offset " + std::to_string(pos) +
             " lies outside the image of " + std::to_string(b.size()) + " bytes");
}

// Decoders write every cell, so a pattern of the right shape is reused as it is.
static void shape(GlyphPattern& c, std::size_t size) {
  bool fits = c.size() == size;
  for (const auto& row : c) fits = fits && row.size() == size;
  if (!fits) c = make_pattern(static_cast<int>(size), static_cast<int>(size));
}

static void set_row(std::vector<std::uint8_t>& row, unsigned value, int cells) {
  for (int x = 0; x < cells; ++x) row[static_cast<std::size_t>(x)] = (value >> (cells - 1 - x)) & 1;
}

// The verbose dump: each row's cells as digits, then an empty line; written
// in one piece per glyph.
static void dump_pattern(const GlyphPattern& c) {
  std::string text;
  text.reserve(c.size() * (c.size() + 1) + 1);
  for (const auto& row : c) {
    for (std::uint8_t cell : row) text += static_cast<char>('0' + cell);
    text += '\n';
  }
  text += '\n';
  console_write(text);
}

void create_pattern_pce12(const Bytes& b, const std::int64_t& pos, GlyphPattern& c) {
  check_record(b, pos, 18);
  shape(c, 12);
  const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + pos;
  for (int k = 0; k < 6; ++k, p += 3) {
    set_row(c[static_cast<std::size_t>(2 * k)], p[0] * 16u + (p[1] >> 4), 12);
    set_row(c[static_cast<std::size_t>(2 * k + 1)], (p[1] & 0x0Fu) * 256u + p[2], 12);
  }
  if (verbose_mode) dump_pattern(c);
}

void create_pattern_pce16(const Bytes& b, const std::int64_t& pos, GlyphPattern& c) {
  check_record(b, pos, 32);
  shape(c, 16);
  const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + pos;
  for (std::size_t y = 0; y < 16; ++y, p += 2) set_row(c[y], p[0] * 256u + p[1], 16);
  if (verbose_mode) dump_pattern(c);
}

int record_size(FontSize size) { return size == font16 ? 32 : 18; }

std::int64_t glyph_start_offset(FontSize size) { return size == font16 ? 0x10000 : 0x30000; }

std::int64_t image_size_needed(FontSize size) {
  return glyph_start_offset(size) + std::int64_t{glyph_count} * record_size(size);
}

}  // namespace dotkiln
