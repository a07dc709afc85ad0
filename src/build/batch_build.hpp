#pragma once
#include <string>

namespace dotkiln {

// Drives the tracer, FontForge and ttx to the finished TrueType font.
// `ttf_option` is the value of the ttf command-line option.
void batch_build(const std::string& ttf_option);

std::string ttf_filename(const std::string& ttf_option);

void edit_ttx_xml(const std::string& ttx_xml_filename, const std::string& edited_ttx_xml_filename);

}  // namespace dotkiln
