#include "cmd/card_mode.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "cmd/config.hpp"
#include "cmd/installed_kit.hpp"
#include "fontbuild/card_fonts.hpp"
#include "fontbuild/run_font_source.hpp"
#include "glyphs/card_checks.hpp"
#include "glyphs/card_identity.hpp"
#include "platform/buffered_writer.hpp"
#include "platform/console.hpp"
#include "platform/file_io.hpp"
#include "platform/interrupt.hpp"
#include "platform/output_claims.hpp"
#include "platform/output_guard.hpp"
#include "platform/path_join.hpp"
#include "platform/stop.hpp"

#include <cstdlib>

namespace dotkiln {

namespace {

// The kit's inputs, by the names tools/dotkiln_tools/kit.py gives them.
struct KitInput {
  FileKey key;
  const char* name;
  KitFile CardKit::*file;
};
constexpr KitInput kit_inputs[] = {
    {FileKey::shift_jis_table, "cp932.txt", &CardKit::shift_jis_table},
    {FileKey::bdf_header_12, "header12.bdf", &CardKit::bdf_header_12},
    {FileKey::bdf_header_16, "header16.bdf", &CardKit::bdf_header_16},
    {FileKey::ank_font_6x12, "ank6x12.bdf", &CardKit::ank_font_6x12},
    {FileKey::ank_font_8x16, "ank8x16.bdf", &CardKit::ank_font_8x16},
    {FileKey::ank_font_8x12, "ank8x12.bdf", &CardKit::ank_font_8x12},
};

// The kit that goes with the program: the first of its places that holds
// the kit's configuration of the first font type. Its inputs, read with the
// limits of the run's own, and the font version that configuration gives.
CardKit read_input_kit() {
  const std::vector<std::string> places = input_kit_places();
  const std::string marker = kit_configuration_name(font_types[0]);
  const auto found = std::find_if(places.begin(), places.end(), [&](const std::string& place) {
    return path_kind(path_join(place, marker)) == PathKind::regular;
  });
  if (found == places.end()) {
    std::string looked;
    for (const std::string& place : places) looked += (looked.empty() ? "" : " and ") + shown_path(place);
    fatal_stop("card mode needs the input kit that comes with dotkiln (" + marker + " and the files it names), but "
               "it is not in " + (looked.empty() ? std::string("the program's folder") : looked) +
               ": install dotkiln again, or run with -config and -image");
  }
  CardKit kit;
  for (const KitInput& input : kit_inputs) {
    const std::string path = path_join(*found, input.name);
    kit.*input.file = {path, stop_on_failure(StopKind::fatal, [&] {
                         return read_whole_file(path, run_file_row(input.key).read_limit);
                       })};
  }
  const std::string version = load_config(path_join(*found, marker)).batch.font_version;
  if (!version.empty()) kit.font_version = version;
  return kit;
}

// The folder's entries must all be names this run writes, each a regular
// file and no link: then dotkiln made them, and the run may replace them.
void check_fonts_folder(const std::string& folder, const std::vector<std::string>& names) {
  if (is_link(folder))
    error_stop(shown_path(folder) + " is a link: card mode writes its fonts into a folder of its own there; remove "
               "the link, or move the card into another folder");
  const PathKind kind = path_kind(folder);
  if (kind == PathKind::missing) return;
  if (kind != PathKind::directory)
    error_stop(shown_path(folder) + " is not a folder: card mode writes its fonts into a folder of that name; move "
               "it away, or rename the card");
  const std::vector<std::string> entries =
      stop_on_failure(StopKind::error, [&] { return list_directory(folder); });
  for (const std::string& entry : entries) {
    const std::string path = path_join(folder, entry);
    if (std::find(names.begin(), names.end(), entry) == names.end())
      error_stop(shown_path(path) + " is in the way: card mode writes only its fonts into " + shown_path(folder) +
                 ", and replaces them when run again, in a folder that holds nothing else; move " + shown_path(entry) +
                 " away and run again");
    if (is_link(path) || path_kind(path) != PathKind::regular)
      error_stop(shown_path(path) + " is not a regular file: card mode replaces only the fonts it wrote there; "
                 "move it away and run again");
    stop_on_failure(StopKind::error, [&] { check_replaceable(path, true); });
  }
}

}  // namespace

Bytes read_card_image(const std::string& path, const std::string& option) {
  std::size_t known_size = 0;
  try {
    return read_whole_file(path, card_size_limit());
  } catch (const Failure& failure) {
    if (!failure.too_large) throw Stop{StopKind::error, failure.text(), failure.operation, failure.path};
    known_size = failure.size;
  }
  card_too_large_stop(path, known_size, option);
}

std::string fonts_folder_of(const std::string& card) {
  const std::size_t name_start = card.find_last_of(path_separator == '/' ? "/" : "\\/") + 1;  // npos + 1 is 0
  std::string name = card.substr(name_start);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return card.substr(0, name_start) + name + "-fonts";
}

void card_mode_run(const std::string& card) {
  const InterruptWatch interrupts;
  const Bytes image = read_card_image(card, {});
  require_system_card(card, image);
  const CardKit kit = read_input_kit();
  const std::vector<FontType> types = {FontType::font12, FontType::font16, FontType::font12a8, FontType::font16k12};
  const std::string folder = fonts_folder_of(card);
  const std::string version = survey_card(card, image).version;
  std::vector<std::string> names;
  for (const FontType type : types) {
    for (const std::string& name : card_font_names(type, version)) names.push_back(name);
  }
  OutputClaims claims;
  for (const std::string& name : names) {
    const std::string path = path_join(folder, name);
    if (!stop_on_failure(StopKind::fatal, [&] { return claims.claim(path); }))
      error_stop(shown_path(path) + " is in use by another dotkiln run; wait for it to end, and run again");
  }
  check_fonts_folder(folder, names);
  const std::vector<CardFontSet> sets = card_fonts(card, image, kit, types, font_date(std::getenv("SOURCE_DATE_EPOCH")));
  // Each warning once: the types share most of them.
  std::vector<std::string> warned;
  for (const CardFontSet& set : sets) {
    for (const std::string& warning : set.warnings) {
      if (std::find(warned.begin(), warned.end(), warning) != warned.end()) continue;
      warned.push_back(warning);
      error_write(warning + "\n");
    }
  }

  check_interrupt(&interrupts);
  if (path_kind(folder) == PathKind::missing && !make_directories(folder))
    error_stop("cannot make the folder " + shown_path(folder) + " beside the card; check that its folder takes new files");
  for (const CardFontSet& set : sets) {
    for (const FontFile& file : set.files) {
      check_interrupt(&interrupts);
      const std::string path = path_join(folder, file.name);
      stop_on_failure(StopKind::error, [&] {
        BufferedWriter writer(path, WriteMode::replace_when_complete);
        writer.write(file.bytes);
        writer.close();
      });
      console_line("generated", path);
    }
  }
  // Shown as the lines above show it, the system's separators.
  console_write("the fonts are in " + clean_path(folder) + "\n");
}

}  // namespace dotkiln
