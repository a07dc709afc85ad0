#pragma once
#include <string>

#include "glyphs/conversion.hpp"

namespace dotkiln {

// Drives the tracer, FontForge and ttx to the finished TrueType font, with
// the OS/2 average character width set to 1024 in between. `ttf_option` is
// the value of the ttf command-line option. A failed step is a fatal stop.
void batch_build(const Conversion& conversion, const std::string& ttf_option);

}  // namespace dotkiln
