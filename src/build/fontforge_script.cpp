/*
 * Gives output_font_forge_script a body that ignores its three arguments.
 */
#include "build/fontforge_script.hpp"

namespace dotkiln {

void output_font_forge_script(const std::string&, const std::string&, const std::string&) {}  // TODO

}  // namespace dotkiln
