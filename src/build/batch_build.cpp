#include "build/batch_build.hpp"

namespace dotkiln {

void batch_build(const std::string&) {}  // TODO
std::string ttf_filename(const std::string&) { return ""; }  // TODO
void edit_ttx_xml(const std::string&, const std::string&) {}  // TODO

}  // namespace dotkiln
