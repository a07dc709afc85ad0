#include "glyphs/card_checks.hpp"

#include <optional>

#include "output/bdf_writer.hpp"
#include "platform/file_io.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

// The first kanji record, JIS 0x2121, is the ideographic space: blank in any
// kanji font. Ink there means the records are not where this type expects them.
bool first_kanji_is_blank(const Bytes& image, const FontTypeRow& font) {
  // The bytes are indexed without a bounds check, so the caller must first have turned away an
  // image too short for the glyph records.
  const auto start = static_cast<std::size_t>(font.glyph_start_offset);
  for (std::size_t i = start; i < start + static_cast<std::size_t>(font.record_size); ++i) {
    if (image[i] != '\0') return false;
  }
  return true;
}

// The header as the font's front: "STARTFONT" first, no glyph and no end in
// it (a whole font given as the header would give a font that ends early),
// and a line box that fits the cell. A fatal stop naming the header (with
// its key) and the line.
void check_header_lines(const Conversion& conversion, std::string_view header, const std::string& header_name) {
  const std::string named = shown_path(header_name) + " (" + key_text(run_file_row(conversion.font.header)) + ")";
  const int cell = conversion.font.into_16_rows ? 16 : conversion.font.kanji_dots;
  bool ascent_seen = false;
  bool descent_seen = false;
  std::size_t number = 0;
  for (std::size_t start = 0; start < header.size() || number == 0;) {
    std::size_t end = header.find('\n', start);
    if (end == std::string_view::npos) end = header.size();
    std::string_view line = header.substr(start, end - start);
    start = end + 1;
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view word = line.substr(0, line.find_first_of(" \t"));
    const std::string where = named + ", line " + std::to_string(number) + ": ";
    if (number == 1 && word != "STARTFONT")
      fatal_stop(where + "a BDF header begins with STARTFONT; give the header of a BDF font (its lines up to the "
                         "first glyph)");
    if (word == "STARTCHAR" || word == "ENDFONT")
      fatal_stop(where + std::string(word) + ": the header holds " +
                 (word == "ENDFONT" ? "the end of a font" : "a glyph") +
                 ", but it is only the front of the font, before the glyphs; keep its lines up to the first "
                 "STARTCHAR and leave out the rest");
    bool& seen = word == "FONT_ASCENT" ? ascent_seen : descent_seen;
    if ((word != "FONT_ASCENT" && word != "FONT_DESCENT") || seen) continue;
    seen = true;
    // The first such line counts, as the font builder reads it.
    const std::optional<int> value = header_integer(line, word);
    if (value && (*value < 0 || *value > cell))
      fatal_stop(where + std::string(word) + " " + std::to_string(*value) + " is outside the " + std::to_string(cell) +
                 "-pixel cell of font type " + std::string(conversion.font.option_value) + ": give a value from 0 to " +
                 std::to_string(cell));
  }
}

}  // namespace

std::size_t card_size_limit() { return run_file_row(FileKey::image).read_limit; }

void card_too_large_stop(const std::string& card_name, std::size_t known_size, const std::string& option) {
  const std::size_t limit = card_size_limit();
  // A known size of 0 is never over the limit, so it takes the "more than" wording, as does an
  // unknown one.
  const std::string size =
      known_size > limit ? std::to_string(known_size) + " bytes" : "more than " + size_limit_text(limit);
  error_stop(shown_path(card_name) + ": the file holds " + size + ", but a System Card image holds " +
             std::to_string(card_size) + " bytes (" + std::to_string(card_size + copier_header_size) +
             " with a copier header): give the dump of a System Card" + (option.empty() ? "" : " with " + option) +
             ", not a CD image");
}

// A 262144-byte image is 32 whole banks and leaves remainder 0; with a header it is 262656 bytes
// and leaves 512.
bool has_copier_header(std::size_t size) { return size % rom_bank_size == copier_header_size; }

void check_card_for_type(const Conversion& conversion, const std::string& card_name, const Bytes& image) {
  const FontTypeRow& font = conversion.font;
  const std::int64_t needed = image_size_needed(font);
  // This test comes first because the blank check below reads a whole record from the image.
  if (static_cast<std::int64_t>(image.size()) < needed) {
    error_stop(shown_path(card_name) + ": the image holds " + std::to_string(image.size()) + " bytes, but font type " +
               std::string(font.option_value) + " needs " + std::to_string(needed) + " bytes of glyph records");
  }
  if (!first_kanji_is_blank(image, font)) {
    warn(conversion, "warning: " + shown_path(card_name) +
                         ": the first kanji glyph (JIS 0x2121, the ideographic space) is not blank; the file may not "
                         "be a System Card image, may start with a header of another size, or may need another "
                         "-font_type");
  }
}

std::string header_with_true_count(const Conversion& conversion, const std::string& header,
                                   const std::string& header_name, std::size_t count) {
  check_header_lines(conversion, header, header_name);
  const std::optional<std::string_view> said = chars_value(header);
  if (!said) {
    // FreeType refuses a BDF font without it.
    warn(conversion, "warning: " + shown_path(header_name) + " (" + key_text(run_file_row(conversion.font.header)) +
                         "): the header has no CHARS line; the BDF font says CHARS " + std::to_string(count) +
                         " at the header's end");
    return header + (header.empty() || header.ends_with('\n') ? "" : "\n") + "CHARS " + std::to_string(count) + "\n";
  }
  if (*said == std::to_string(count)) return header;
  warn(conversion, "warning: " + shown_path(header_name) + " (" + key_text(run_file_row(conversion.font.header)) +
                       "): the header says CHARS " + std::string(*said) + ", but the font holds " +
                       std::to_string(count) + " glyphs; the BDF font says CHARS " + std::to_string(count));
  return with_chars(header, count);
}

}  // namespace dotkiln
