#include "mapping/code_maps.hpp"

namespace dotkiln {

CodeMap c2u_mapping;

std::uint32_t shift_jis_to_jis_key(std::uint32_t) { return 0; }  // TODO

void read_c2u_mapping_table(const std::string&) {}  // TODO

std::uint32_t lookup_c2u(std::uint32_t jis_code) {
  auto it = c2u_mapping.find(jis_code);
  return it == c2u_mapping.end() ? 0 : it->second;
}

}  // namespace dotkiln
