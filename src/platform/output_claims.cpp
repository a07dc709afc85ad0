#include "platform/output_claims.hpp"

#include <cstdint>

#include "platform/hex_digits.hpp"

namespace dotkiln {

std::string claim_file_name(const std::string& place) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char character : place) {
    hash ^= static_cast<unsigned char>(character);
    hash *= 0x100000001b3u;
  }
  std::string name = "dotkiln-claim-";
  for (int shift = 60; shift >= 0; shift -= 4) name += hex_digit(static_cast<unsigned>(hash >> shift));
  return name + ".lock";
}

}  // namespace dotkiln
