#include <array>
#include <cstdio>
#include <string_view>

#include "fontbuilder/font_layout.hpp"

namespace dotkiln {
namespace {

// The Adobe Glyph List names of U+0020 to U+007E.
constexpr std::array<std::string_view, 95> ascii_names = {
    "space",      "exclam",    "quotedbl",     "numbersign", "dollar",     "percent",     "ampersand", "quotesingle",
    "parenleft",  "parenright", "asterisk",    "plus",       "comma",      "hyphen",      "period",    "slash",
    "zero",       "one",       "two",          "three",      "four",       "five",        "six",       "seven",
    "eight",      "nine",      "colon",        "semicolon",  "less",       "equal",       "greater",   "question",
    "at",         "A",         "B",            "C",          "D",          "E",           "F",         "G",
    "H",          "I",         "J",            "K",          "L",          "M",           "N",         "O",
    "P",          "Q",         "R",            "S",          "T",          "U",           "V",         "W",
    "X",          "Y",         "Z",            "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave",      "a",         "b",            "c",          "d",          "e",           "f",         "g",
    "h",          "i",         "j",            "k",          "l",          "m",           "n",         "o",
    "p",          "q",         "r",            "s",          "t",          "u",           "v",         "w",
    "x",          "y",         "z",            "braceleft",  "bar",        "braceright",  "asciitilde"};

}  // namespace

std::string glyph_name(std::int32_t code_point) {
  if (code_point >= 0x20 && code_point <= 0x7E) return std::string(ascii_names[static_cast<std::size_t>(code_point - 0x20)]);
  char name[16];
  std::snprintf(name, sizeof name, code_point > 0xFFFF ? "u%06X" : "uni%04X", static_cast<unsigned>(code_point));
  return name;
}

}  // namespace dotkiln
