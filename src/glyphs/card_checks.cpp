/*
 * Checks a card image and a BDF header against what the chosen font type needs. Conditions that
 * make the conversion impossible end in an error stop, while doubtful ones only warn and let the
 * run go on. The size helpers work on byte counts alone, so they can be used before the image is
 * in memory.
 */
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
  const std::optional<std::string_view> said = chars_value(header);
  // A header without a CHARS value is returned unchanged and without a warning. The two counts are
  // compared as text, not as numbers.
  if (!said || *said == std::to_string(count)) return header;
  warn(conversion, "warning: " + shown_path(header_name) + " (" + key_text(run_file_row(conversion.font.header)) +
                       "): the header says CHARS " + std::string(*said) + ", but the font holds " +
                       std::to_string(count) + " glyphs; the BDF font says CHARS " + std::to_string(count));
  return with_chars(header, count);
}

}  // namespace dotkiln
