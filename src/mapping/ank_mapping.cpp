#include "mapping/code_maps.hpp"

namespace dotkiln {

CodeMap ank_mapping;

void init_ank_mapping() {}  // TODO

}  // namespace dotkiln
