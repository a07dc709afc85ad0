#include "fontbuilder/font_bytes.hpp"
#include "fontbuilder/font_tables.hpp"

namespace dotkiln {
namespace {

constexpr const char* description =
    "Made by dotkiln from a System Card image. The glyphs belong to the maker of the card.";

// The code points of UTF-8 text; a byte that starts no valid sequence is U+FFFD.
std::vector<std::uint32_t> code_points_of(const std::string& text) {
  std::vector<std::uint32_t> points;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    std::uint32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length != 0 && at + length <= text.size();
    for (std::size_t i = 1; valid && i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      valid = (next >> 6) == 2;
      point = point << 6 | (next & 0x3F);
    }
    valid = valid && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
    points.push_back(valid ? point : 0xFFFD);
    at += valid ? length : 1;
  }
  return points;
}

std::string utf16_big_endian(const std::string& text) {
  std::string out;
  for (std::uint32_t point : code_points_of(text)) {
    if (point > 0xFFFF) {
      point -= 0x10000;
      put_u16(out, 0xD800 + (point >> 10));
      put_u16(out, 0xDC00 + (point & 0x3FF));
    } else {
      put_u16(out, point);
    }
  }
  return out;
}

// Mac Roman shares ASCII; other characters become '?'.
std::string mac_roman(const std::string& text) {
  std::string out;
  for (const std::uint32_t point : code_points_of(text)) out.push_back(point < 0x80 ? static_cast<char>(point) : '?');
  return out;
}

}  // namespace

// The names of the script's SetFontNames for the Mac (1/0/English) and
// Windows (3/1/US English) platforms, and the description.
std::string name_table(const FontSource& source) {
  const std::string version = source.version.rfind("Version ", 0) == 0 ? source.version : "Version " + source.version;
  const std::vector<std::pair<unsigned, std::string>> names = {
      {1, source.family_name},
      {2, "Regular"},
      {3, source.full_name + "; " + version},
      {4, source.full_name},
      {5, version},
      {6, source.postscript_name},
      {10, description}};
  struct Record {
    unsigned platform, encoding, language, name;
    std::string text;
  };
  std::vector<Record> records;
  for (const auto& [id, text] : names) records.push_back({1, 0, 0, id, mac_roman(text)});
  for (const auto& [id, text] : names) records.push_back({3, 1, 0x409, id, utf16_big_endian(text)});
  std::string out;
  put_u16(out, 0);
  put_u16(out, static_cast<unsigned>(records.size()));
  put_u16(out, static_cast<unsigned>(6 + 12 * records.size()));
  std::string strings;
  for (const Record& record : records) {
    put_u16(out, record.platform);
    put_u16(out, record.encoding);
    put_u16(out, record.language);
    put_u16(out, record.name);
    put_u16(out, static_cast<unsigned>(record.text.size()));
    put_u16(out, static_cast<unsigned>(strings.size()));
    strings += record.text;
  }
  return out + strings;
}

}  // namespace dotkiln
