#include "fontbuilder/fontconfig_file.hpp"

namespace dotkiln {
namespace {

std::string xml_text(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string fontconfig_file_name(const std::string& version) {
  return version.empty() ? "69-pcengine-fonts.conf" : "69-pcengine-fonts-V" + version + ".conf";
}

std::string fontconfig_file(const std::vector<std::string>& families) {
  std::string out =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
      "<!-- Made by dotkiln for the fonts beside it; copy it into ~/.config/fontconfig/conf.d/.\n"
      "     It accepts these families' bitmap faces where a configuration rejects bitmap\n"
      "     fonts, and lists them for Japanese (ja). -->\n"
      "<fontconfig>\n  <selectfont>\n    <acceptfont>\n";
  for (const std::string& family : families)
    out += "      <pattern><patelt name=\"family\"><string>" + xml_text(family) + "</string></patelt></pattern>\n";
  out += "    </acceptfont>\n  </selectfont>\n";
  for (const std::string& family : families) {
    out += "  <match target=\"scan\">\n    <test name=\"family\"><string>" + xml_text(family) +
           "</string></test>\n"
           "    <edit name=\"lang\" mode=\"assign\"><plus><name>lang</name><langset><string>ja</string></langset>"
           "</plus></edit>\n  </match>\n";
  }
  return out + "</fontconfig>\n";
}

}  // namespace dotkiln
