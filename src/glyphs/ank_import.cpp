#include "glyphs/ank_import.hpp"

namespace dotkiln {

void out_afont(const std::string&, BufferedWriter&) {}  // TODO

}  // namespace dotkiln
