#include "glyphs/card_identity.hpp"

#include <cstddef>
#include <string_view>

#include "glyphs/card_checks.hpp"
#include "mapping/font_type.hpp"
#include "platform/failure.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

// Kinds of file people give by mistake, by their first bytes.
struct KnownKind {
  std::string_view magic;
  const char* fault;
};
constexpr KnownKind known_kinds[] = {
    {"\xFF\xD8\xFF", "jpeg"},
    {"\x89PNG\r\n\x1A\n", "png"},
    {"PK\x03\x04", "zip"},
    {"PK\x05\x06", "empty zip"},
};

// The size of a card dumped `copies` times, with a copier header or not.
bool card_dump_size(std::size_t size) {
  const std::size_t rom = size % card_size == copier_header_size ? size - copier_header_size : size;
  return rom != 0 && rom % card_size == 0;
}

// Every 256 KiB after the first is the first again.
bool repeats_first_copy(std::string_view rom) {
  for (std::size_t at = card_size; at < rom.size(); at += card_size) {
    if (rom.substr(at, card_size) != rom.substr(0, card_size)) return false;
  }
  return true;
}

bool first_kanji_blank(std::string_view rom, FontType type) {
  const FontTypeRow& font = font_type_row(type);
  const std::string_view record = rom.substr(static_cast<std::size_t>(font.glyph_start_offset),
                                             static_cast<std::size_t>(font.record_size));
  return record.find_first_not_of('\0') == std::string_view::npos;
}

// HuCard games are whole 8 KiB banks, often behind the same header: the KiB
// of the game, or 0 when the size is no game's.
std::size_t game_kib(std::size_t size) {
  const std::size_t rom = size % rom_bank_size == copier_header_size ? size - copier_header_size : size;
  return rom % rom_bank_size == 0 ? rom / 1024 : 0;
}

// The words of each fault.
std::string why_not_a_card(const std::string& fault, std::size_t size) {
  if (fault == "empty") return "it is empty";
  if (fault == "jpeg") return "it is a JPEG picture";
  if (fault == "png") return "it is a PNG picture";
  if (fault == "zip") return "it is a ZIP archive: extract the card's dump from it first";
  if (fault == "empty zip") return "it is an empty ZIP archive";
  if (fault == "hucard size")
    return "its " + std::to_string(size) + " bytes are the size of a HuCard game of " + std::to_string(game_kib(size)) +
           " KiB, not of the System Card";
  if (fault == "copies differ")
    return "it holds " + std::to_string(size) + " bytes, and its 256 KiB parts are not the same card dumped again";
  if (fault == "first kanji")
    return "its first kanji (the ideographic space, blank on every System Card) is not blank: it may be a HuCard "
           "game or another ROM of the same size";
  return "it holds " + std::to_string(size) + " bytes";
}

}  // namespace

std::string card_fault(const Bytes& card) {
  const std::string_view bytes(card);
  if (bytes.empty()) return "empty";
  if (bytes.size() > card_size_limit()) return "too large";
  for (const KnownKind& kind : known_kinds) {
    if (bytes.starts_with(kind.magic)) return kind.fault;
  }
  const std::size_t size = bytes.size();
  if (!card_dump_size(size)) return game_kib(size) > 0 ? "hucard size" : "size";
  const std::string_view rom = has_copier_header(size) ? bytes.substr(copier_header_size) : bytes;
  if (!repeats_first_copy(rom)) return "copies differ";
  if (!first_kanji_blank(rom, FontType::font12) || !first_kanji_blank(rom, FontType::font16)) return "first kanji";
  return {};
}

void require_system_card(const std::string& card_name, const Bytes& card) {
  const std::string fault = card_fault(card);
  if (fault.empty()) return;
  if (fault == "too large") card_too_large_stop(card_name, card.size(), {});
  error_stop(shown_path(card_name) + " is not a System Card image: " + why_not_a_card(fault, card.size()) +
             ". A System Card image is the 256 KiB dump of the card (" + std::to_string(card_size) + " bytes, or " +
             std::to_string(card_size + copier_header_size) + " with a copier header): give that file");
}

}  // namespace dotkiln
