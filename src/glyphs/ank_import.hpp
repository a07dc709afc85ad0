#pragma once
#include <string>

#include "platform/buffered_writer.hpp"

namespace dotkiln {

// Imports the ANK glyphs of `ank_bdf_file` into the BDF font and the tiles.
void out_afont(const std::string& ank_bdf_file, BufferedWriter& f);

}  // namespace dotkiln
