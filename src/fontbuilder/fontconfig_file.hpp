#pragma once
// A fontconfig file for the fonts of a card: desktops that reject bitmap
// fonts (Debian's 70-no-bitmaps.conf) take these, and fontconfig lists them
// for Japanese, which it would not from their coverage (a card lacks some
// Joyo kanji).
#include <string>
#include <vector>

namespace dotkiln {

// The file's name for a card of `version` (CardSurvey::version): numbered,
// as ~/.config/fontconfig/conf.d/ reads only such names.
std::string fontconfig_file_name(const std::string& version);

// Accepts the bitmap faces of exactly `families` and adds ja to their
// languages when fontconfig scans them.
std::string fontconfig_file(const std::vector<std::string>& families);

}  // namespace dotkiln
