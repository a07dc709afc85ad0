// STAND-IN, dropped when the font builder lands: a fixed, minimal font (one
// "head" table, checksums set) so that the run's wiring builds and its tests
// run. It reads nothing of the source.
#include <array>
#include <cstdint>

#include "fontbuild/font_builder.hpp"

namespace dotkiln {

namespace {

void put16(std::string& bytes, std::uint32_t value) {
  bytes += static_cast<char>((value >> 8) & 0xFF);
  bytes += static_cast<char>(value & 0xFF);
}
void put32(std::string& bytes, std::uint32_t value) {
  put16(bytes, value >> 16);
  put16(bytes, value & 0xFFFF);
}

std::uint32_t checksum(const std::string& bytes, std::size_t start, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < size; i += 4) {
    std::uint32_t word = 0;
    for (std::size_t j = 0; j < 4; ++j)
      word = (word << 8) | (i + j < size ? static_cast<std::uint8_t>(bytes[start + i + j]) : 0u);
    sum += word;
  }
  return sum;
}

std::string stand_in_font(std::uint16_t mark) {
  std::string head;
  put32(head, 0x00010000);  // version
  put32(head, 0x00010000);  // fontRevision
  put32(head, 0);           // checkSumAdjustment, set below
  put32(head, 0x5F0F3CF5);  // magicNumber
  put16(head, 0x000B);      // flags
  put16(head, 1024);        // unitsPerEm
  put32(head, 0), put32(head, 0);  // created
  put32(head, 0), put32(head, 0);  // modified
  put16(head, 0), put16(head, 0), put16(head, 1024), put16(head, 1024);  // bounding box
  put16(head, mark);        // macStyle: tells the two stand-ins apart
  put16(head, 8);           // lowestRecPPEM
  put16(head, 2);           // fontDirectionHint
  put16(head, 0);           // indexToLocFormat
  put16(head, 0);           // glyphDataFormat
  head += std::string(2, '\0');  // padded to four bytes

  std::string font;
  put32(font, 0x00010000);
  put16(font, 1), put16(font, 16), put16(font, 0), put16(font, 0);
  const std::size_t offset = 12 + 16;
  font += "head";
  put32(font, checksum(head, 0, 54));
  put32(font, offset);
  put32(font, 54);
  font += head;
  const std::uint32_t adjustment = 0xB1B0AFBAu - checksum(font, 0, font.size());
  for (int i = 0; i < 4; ++i) font[offset + 8 + static_cast<std::size_t>(i)] = static_cast<char>(adjustment >> (24 - 8 * i));
  return font;
}

}  // namespace

std::string build_truetype_font(const FontSource&) { return stand_in_font(0); }
std::string build_bitmap_only_font(const FontSource&) { return stand_in_font(1); }

}  // namespace dotkiln
