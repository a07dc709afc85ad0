#pragma once
// The input kit's free files, built into the page (kit_files.cpp is written
// by make_page.py from the build's kit).
#include "pipeline/card_fonts.hpp"

namespace dotkiln {

CardKit page_kit();

}  // namespace dotkiln
