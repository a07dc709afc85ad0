#include "fontbuilder/pcf_file.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "fontbuilder/font_bytes.hpp"

namespace dotkiln {
namespace {

// Table types and the format every table here has: rows padded to four
// bytes, most significant byte and bit first, one-byte scan units.
constexpr std::uint32_t properties_type = 1 << 0;
constexpr std::uint32_t accelerators_type = 1 << 1;
constexpr std::uint32_t metrics_type = 1 << 2;
constexpr std::uint32_t bitmaps_type = 1 << 3;
constexpr std::uint32_t encodings_type = 1 << 5;
constexpr std::uint32_t swidths_type = 1 << 6;
constexpr std::uint32_t glyph_names_type = 1 << 7;
constexpr std::uint32_t bdf_accelerators_type = 1 << 8;
constexpr std::uint32_t table_format = 0x0E;
constexpr int row_pad = 4;

struct Property {
  std::string name;
  bool is_string = false;
  std::string text;
  std::int32_t number = 0;
};

struct Metrics {
  int left = 0;     // left side bearing
  int right = 0;    // right side bearing
  int width = 0;    // advance
  int ascent = 0;
  int descent = 0;
  bool operator==(const Metrics&) const = default;
};

struct BdfGlyph {
  std::string name;
  std::int64_t encoding = -1;
  std::int32_t swidth = 0;
  Metrics metrics;
  std::vector<std::string> rows;  // hexadecimal, as BDF has them
};

struct BdfFont {
  std::vector<Property> properties;
  int ascent = 0;
  int descent = 0;
  std::vector<BdfGlyph> glyphs;
};

[[noreturn]] void unreadable(std::size_t line_number, const std::string& line) {
  throw std::invalid_argument("BDF line " + std::to_string(line_number) + " cannot be read: " + line);
}

int number_of(std::istringstream& words, std::size_t line_number, const std::string& line) {
  long long value = 0;
  if (!(words >> value) || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    unreadable(line_number, line);
  return static_cast<int>(value);
}

BdfFont read_bdf(const std::string& bdf) {
  BdfFont font;
  std::istringstream lines(bdf);
  std::string line;
  std::size_t line_number = 0;
  bool in_properties = false;
  bool in_bitmap = false;
  BdfGlyph glyph;
  while (std::getline(lines, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (in_bitmap) {
      if (keyword == "ENDCHAR") {
        in_bitmap = false;
        font.glyphs.push_back(std::move(glyph));
        glyph = {};
      } else {
        glyph.rows.push_back(keyword);
      }
      continue;
    }
    if (in_properties) {
      if (keyword == "ENDPROPERTIES") {
        in_properties = false;
        continue;
      }
      Property property;
      property.name = keyword;
      std::string rest;
      std::getline(words >> std::ws, rest);
      if (!rest.empty() && rest.front() == '"') {
        if (rest.size() < 2 || rest.back() != '"') unreadable(line_number, line);
        property.is_string = true;
        property.text = rest.substr(1, rest.size() - 2);
      } else {
        std::istringstream value(rest);
        property.number = number_of(value, line_number, line);
      }
      if (keyword == "FONT_ASCENT") font.ascent = property.number;
      if (keyword == "FONT_DESCENT") font.descent = property.number;
      font.properties.push_back(std::move(property));
      continue;
    }
    if (keyword == "FONT") {
      std::string name;
      std::getline(words >> std::ws, name);
      font.properties.insert(font.properties.begin(), Property{"FONT", true, name, 0});
    } else if (keyword == "STARTPROPERTIES") {
      in_properties = true;
    } else if (keyword == "STARTCHAR") {
      std::getline(words >> std::ws, glyph.name);
    } else if (keyword == "ENCODING") {
      glyph.encoding = number_of(words, line_number, line);
    } else if (keyword == "SWIDTH") {
      glyph.swidth = number_of(words, line_number, line);
    } else if (keyword == "DWIDTH") {
      glyph.metrics.width = number_of(words, line_number, line);
    } else if (keyword == "BBX") {
      const int width = number_of(words, line_number, line);
      const int height = number_of(words, line_number, line);
      const int x = number_of(words, line_number, line);
      const int y = number_of(words, line_number, line);
      glyph.metrics.left = x;
      glyph.metrics.right = x + width;
      glyph.metrics.ascent = y + height;
      glyph.metrics.descent = -y;
    } else if (keyword == "BITMAP") {
      in_bitmap = true;
    }
  }
  if (in_bitmap || in_properties) unreadable(line_number, "the font ends inside a record");
  return font;
}

int hex_digit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  throw std::invalid_argument(std::string("BDF bitmap digit '") + digit + "' is not hexadecimal");
}

void put_metrics(std::string& out, const Metrics& metrics) {
  put_i16(out, metrics.left);
  put_i16(out, metrics.right);
  put_i16(out, metrics.width);
  put_i16(out, metrics.ascent);
  put_i16(out, metrics.descent);
  put_u16(out, 0);  // attributes
}

void pad_to_four(std::string& out) { out.append((4 - out.size() % 4) % 4, '\0'); }

// Each table starts with its format, least significant byte first; what
// follows is in the byte order the format names.
std::string table_start() {
  std::string out;
  for (int shift = 0; shift < 32; shift += 8) put_u8(out, (table_format >> shift) & 0xFF);
  return out;
}

std::string properties_table(const BdfFont& font) {
  std::string out = table_start();
  std::string strings;
  put_u32(out, static_cast<std::uint32_t>(font.properties.size()));
  for (const Property& property : font.properties) {
    put_u32(out, static_cast<std::uint32_t>(strings.size()));
    strings += property.name + '\0';
    put_u8(out, property.is_string ? 1 : 0);
    if (property.is_string) {
      put_u32(out, static_cast<std::uint32_t>(strings.size()));
      strings += property.text + '\0';
    } else {
      put_u32(out, static_cast<std::uint32_t>(property.number));
    }
  }
  out.append((4 - font.properties.size() % 4) % 4, '\0');
  put_u32(out, static_cast<std::uint32_t>(strings.size()));
  return out + strings;
}

std::string accelerators_table(const BdfFont& font) {
  Metrics low = font.glyphs.empty() ? Metrics{} : font.glyphs.front().metrics;
  Metrics high = low;
  bool constant_metrics = true;
  bool constant_width = true;
  bool ink_inside = true;
  int overlap_max = std::numeric_limits<int>::min();
  for (const BdfGlyph& glyph : font.glyphs) {
    const Metrics& m = glyph.metrics;
    low = {std::min(low.left, m.left), std::min(low.right, m.right), std::min(low.width, m.width),
           std::min(low.ascent, m.ascent), std::min(low.descent, m.descent)};
    high = {std::max(high.left, m.left), std::max(high.right, m.right), std::max(high.width, m.width),
            std::max(high.ascent, m.ascent), std::max(high.descent, m.descent)};
    constant_metrics = constant_metrics && m == font.glyphs.front().metrics;
    constant_width = constant_width && m.width == font.glyphs.front().metrics.width;
    ink_inside = ink_inside && m.left >= 0 && m.right <= m.width && m.ascent <= font.ascent &&
                 m.descent <= font.descent;
    overlap_max = std::max(overlap_max, m.right - m.width);
  }
  if (font.glyphs.empty()) overlap_max = 0;
  const Metrics& first = font.glyphs.empty() ? low : font.glyphs.front().metrics;
  const bool terminal = constant_metrics && first.left == 0 && first.right == first.width &&
                        first.ascent == font.ascent && first.descent == font.descent;
  std::string out = table_start();
  put_u8(out, overlap_max <= low.left ? 1 : 0);  // noOverlap
  put_u8(out, constant_metrics ? 1 : 0);
  put_u8(out, terminal ? 1 : 0);
  put_u8(out, constant_width ? 1 : 0);
  put_u8(out, ink_inside ? 1 : 0);
  put_u8(out, 0);  // inkMetrics: the ink is the bitmap's box
  put_u8(out, 0);  // drawDirection: left to right
  put_u8(out, 0);
  put_u32(out, static_cast<std::uint32_t>(font.ascent));
  put_u32(out, static_cast<std::uint32_t>(font.descent));
  put_u32(out, static_cast<std::uint32_t>(overlap_max));
  put_metrics(out, low);
  put_metrics(out, high);
  return out;
}

std::string metrics_table(const BdfFont& font) {
  std::string out = table_start();
  put_u32(out, static_cast<std::uint32_t>(font.glyphs.size()));
  for (const BdfGlyph& glyph : font.glyphs) put_metrics(out, glyph.metrics);
  return out;
}

// Rows padded to 1, 2, 4 and 8 bytes: the table gives all four sizes, the
// bitmaps at four.
std::string bitmaps_table(const BdfFont& font) {
  std::string data;
  std::vector<std::uint32_t> offsets;
  std::uint32_t sizes[4] = {};
  for (const BdfGlyph& glyph : font.glyphs) {
    offsets.push_back(static_cast<std::uint32_t>(data.size()));
    const int width = glyph.metrics.right - glyph.metrics.left;
    const auto row_bytes = static_cast<std::size_t>((width + 7) / 8);
    for (int pad = 0; pad < 4; ++pad) {
      const std::size_t unit = std::size_t{1} << pad;
      sizes[pad] += static_cast<std::uint32_t>((row_bytes + unit - 1) / unit * unit * glyph.rows.size());
    }
    for (const std::string& hex : glyph.rows) {
      std::string row((row_bytes + row_pad - 1) / row_pad * row_pad, '\0');
      for (std::size_t at = 0; at < hex.size() && at / 2 < row_bytes; at += 2) {
        const int high = hex_digit(hex[at]);
        const int low = at + 1 < hex.size() ? hex_digit(hex[at + 1]) : 0;
        row[at / 2] = static_cast<char>(high << 4 | low);
      }
      data += row;
    }
  }
  std::string out = table_start();
  put_u32(out, static_cast<std::uint32_t>(font.glyphs.size()));
  for (const std::uint32_t offset : offsets) put_u32(out, offset);
  for (const std::uint32_t size : sizes) put_u32(out, size);
  return out + data;
}

std::string encodings_table(const BdfFont& font) {
  unsigned first_low = 0xFF;
  unsigned last_low = 0;
  unsigned first_high = 0xFF;
  unsigned last_high = 0;
  for (const BdfGlyph& glyph : font.glyphs) {
    if (glyph.encoding < 0 || glyph.encoding > 0xFFFF) continue;
    const auto code = static_cast<unsigned>(glyph.encoding);
    first_low = std::min(first_low, code & 0xFF);
    last_low = std::max(last_low, code & 0xFF);
    first_high = std::min(first_high, code >> 8);
    last_high = std::max(last_high, code >> 8);
  }
  if (first_low > last_low) first_low = last_low = first_high = last_high = 0;
  const unsigned columns = last_low - first_low + 1;
  std::vector<std::uint16_t> index(static_cast<std::size_t>(columns) * (last_high - first_high + 1), 0xFFFF);
  for (std::size_t at = 0; at < font.glyphs.size(); ++at) {
    const std::int64_t encoding = font.glyphs[at].encoding;
    if (encoding < 0 || encoding > 0xFFFF) continue;
    const auto code = static_cast<unsigned>(encoding);
    std::uint16_t& slot = index[((code >> 8) - first_high) * columns + (code & 0xFF) - first_low];
    if (slot == 0xFFFF) slot = static_cast<std::uint16_t>(at);
  }
  std::string out = table_start();
  put_u16(out, first_low);
  put_u16(out, last_low);
  put_u16(out, first_high);
  put_u16(out, last_high);
  put_u16(out, 0xFFFF);  // no default character
  for (const std::uint16_t glyph : index) put_u16(out, glyph);
  return out;
}

std::string swidths_table(const BdfFont& font) {
  std::string out = table_start();
  put_u32(out, static_cast<std::uint32_t>(font.glyphs.size()));
  for (const BdfGlyph& glyph : font.glyphs) put_u32(out, static_cast<std::uint32_t>(glyph.swidth));
  return out;
}

std::string glyph_names_table(const BdfFont& font) {
  std::string out = table_start();
  std::string strings;
  put_u32(out, static_cast<std::uint32_t>(font.glyphs.size()));
  for (const BdfGlyph& glyph : font.glyphs) {
    put_u32(out, static_cast<std::uint32_t>(strings.size()));
    strings += glyph.name + '\0';
  }
  put_u32(out, static_cast<std::uint32_t>(strings.size()));
  return out + strings;
}

void put_u32_lsb(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) put_u8(out, (value >> shift) & 0xFF);
}

}  // namespace

std::string pcf_of_bdf(const std::string& bdf) {
  const BdfFont font = read_bdf(bdf);
  if (font.glyphs.size() > 0xFFFE) throw std::invalid_argument("BDF font has more glyphs than a PCF font indexes");
  const std::string accelerators = accelerators_table(font);
  const std::vector<std::pair<std::uint32_t, std::string>> tables = {
      {properties_type, properties_table(font)}, {accelerators_type, accelerators},
      {metrics_type, metrics_table(font)},       {bitmaps_type, bitmaps_table(font)},
      {encodings_type, encodings_table(font)},   {swidths_type, swidths_table(font)},
      {glyph_names_type, glyph_names_table(font)}, {bdf_accelerators_type, accelerators}};
  std::string out = "\1fcp";
  put_u32_lsb(out, static_cast<std::uint32_t>(tables.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(8 + 16 * tables.size());
  for (const auto& [type, bytes] : tables) {
    put_u32_lsb(out, type);
    put_u32_lsb(out, table_format);
    put_u32_lsb(out, static_cast<std::uint32_t>(bytes.size()));
    put_u32_lsb(out, offset);
    offset += static_cast<std::uint32_t>((bytes.size() + 3) / 4 * 4);
  }
  for (const auto& table : tables) {
    out += table.second;
    pad_to_four(out);
  }
  return out;
}

}  // namespace dotkiln
