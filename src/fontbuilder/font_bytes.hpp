#pragma once
// Big-endian numbers appended to a table's bytes, as every OpenType table
// stores them.
#include <cstdint>
#include <string>

namespace dotkiln {

inline void put_u8(std::string& out, unsigned value) { out.push_back(static_cast<char>(value & 0xFF)); }
inline void put_u16(std::string& out, unsigned value) {
  put_u8(out, value >> 8);
  put_u8(out, value);
}
inline void put_i16(std::string& out, int value) { put_u16(out, static_cast<unsigned>(value) & 0xFFFF); }
inline void put_u32(std::string& out, std::uint32_t value) {
  put_u16(out, value >> 16);
  put_u16(out, value & 0xFFFF);
}
inline void put_i64(std::string& out, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  put_u32(out, static_cast<std::uint32_t>(bits >> 32));
  put_u32(out, static_cast<std::uint32_t>(bits & 0xFFFFFFFF));
}
// The search fields OpenType puts before a sorted array of `count` records
// of `record_size` bytes (the table directory, a format 4 cmap's segments):
// the largest power of two not above `count` times the size, its exponent,
// and what is left over.
inline void put_search_fields(std::string& out, unsigned count, unsigned record_size) {
  unsigned power = 1;
  unsigned exponent = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++exponent;
  }
  put_u16(out, power * record_size);
  put_u16(out, exponent);
  put_u16(out, (count - power) * record_size);
}
// Overwrites four bytes at `at` (a checksum or an offset known only later).
inline void set_u32(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

}  // namespace dotkiln
