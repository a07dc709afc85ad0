#include "output/pbm_writer.hpp"

namespace dotkiln {

void out_pbm(std::int32_t, const GlyphPattern&) {}  // TODO

}  // namespace dotkiln
