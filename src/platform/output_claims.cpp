/*
 * Hashes a place byte by byte into a lock file name of fixed length: sixteen hex digits, highest
 * first.
 */
#include "platform/output_claims.hpp"

#include <cstdint>

namespace dotkiln {

std::string claim_file_name(const std::string& place) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char character : place) {
    // Without the cast a negative char would sign-extend and flip the upper bits too.
    hash ^= static_cast<unsigned char>(character);
    hash *= 0x100000001b3u;
  }
  constexpr char digits[] = "0123456789abcdef";
  std::string name = "dotkiln-claim-";
  for (int shift = 60; shift >= 0; shift -= 4) name += digits[(hash >> shift) & 0xF];
  return name + ".lock";
}

}  // namespace dotkiln
