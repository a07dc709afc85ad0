#include "cmd/card_mode.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "cmd/config.hpp"
#include "cmd/installed_kit.hpp"
#include "pipeline/card_fonts.hpp"
#include "pipeline/run_font_source.hpp"
#include "glyphs/card_checks.hpp"
#include "glyphs/card_identity.hpp"
#include "platform/buffered_writer.hpp"
#include "platform/console.hpp"
#include "platform/file_io.hpp"
#include "platform/interrupt.hpp"
#include "platform/output_claims.hpp"
#include "platform/output_guard.hpp"
#include "platform/partial_names.hpp"
#include "platform/path_trust.hpp"
#include "platform/path_join.hpp"
#include "platform/process_start.hpp"
#include "platform/stop.hpp"

#include <cstdlib>

namespace dotkiln {

namespace {

// The kit's inputs, each with the member of the card kit that holds it.
struct KitInput {
  FileKey key;
  KitFile CardKit::*file;
};
constexpr KitInput kit_inputs[] = {
    {FileKey::shift_jis_table, &CardKit::shift_jis_table},
    {FileKey::bdf_header_12, &CardKit::bdf_header_12},
    {FileKey::bdf_header_16, &CardKit::bdf_header_16},
    {FileKey::ank_font_6x12, &CardKit::ank_font_6x12},
    {FileKey::ank_font_8x16, &CardKit::ank_font_8x16},
    {FileKey::ank_font_8x12, &CardKit::ank_font_8x12},
};

// The kit's input of `row` in `folder`: the file its configuration names,
// read beside the configuration (installed, it names the kit's folder).
std::string kit_input_path(const std::string& folder, const Configuration& config, const RunFileRow& row) {
  const std::string named = setting_value(row, config);
  return path_join(folder, named.substr(last_step_start(named)));
}

// The kit that goes with the program: the first of its places that holds
// the kit's configuration of the first font type, and that no other user
// could have changed (the folder, the folders above it and the kit's files),
// read as read_kit reads it. A place passed over is named, in a warning when
// a later one is taken, in the stop when none is.
CardKit read_input_kit() {
  const std::vector<std::string> places = input_kit_places();
  const std::string marker = kit_configuration_name(font_types[0]);
  std::string passed_over;
  const auto found = std::find_if(places.begin(), places.end(), [&](const std::string& place) {
    if (path_kind(path_join(place, marker)) != PathKind::regular) return false;
    std::string problem = untrusted_part(place);
    if (problem.empty()) problem = untrusted_part(path_join(place, marker));
    if (problem.empty()) {
      const Configuration config = load_config(path_join(place, marker));
      for (const KitInput& input : kit_inputs) {
        if (problem.empty()) problem = untrusted_part(kit_input_path(place, config, run_file_row(input.key)));
      }
    }
    if (problem.empty()) return true;
    passed_over += (passed_over.empty() ? "" : "; ") + std::string("the kit in ") + shown_path(place) +
                   " is passed over: " + problem + ", so another user could have changed it";
    return false;
  });
  if (found == places.end()) {
    std::string looked;
    for (const std::string& place : places) looked += (looked.empty() ? "" : " and ") + shown_path(place);
    fatal_stop("card mode needs the input kit that comes with dotkiln (" + marker + " and the files it names), but "
               "it is not in " + (looked.empty() ? std::string("the program's folder") : looked) +
               (passed_over.empty() ? "" : " (" + passed_over + ")") +
               ": install dotkiln again, or run with -config and -image");
  }
  if (!passed_over.empty()) error_write("warning: " + passed_over + "; the kit in " + shown_path(*found) + " is used\n");
  return read_kit(*found, marker);
}

// The folder's entries must all be names this run writes, each a regular
// file and no link: then dotkiln made them, and the run may replace them.
// A partial file of one of them that a run killed outright left is its own
// too: its name returned, for the writes to remove (the claims keep any
// live run on these fonts away).
std::vector<std::string> check_fonts_folder(const std::string& folder, const std::vector<std::string>& names) {
  if (is_link(folder))
    error_stop(shown_path(folder) + " is a link: card mode writes its fonts into a folder of its own there; remove "
               "the link, or move the card into another folder");
  // The card's own folder, where card mode makes its folder: no other user
  // may swap what is there.
  const std::size_t name_start = last_step_start(folder);
  const std::string card_folder = name_start == 0 ? "." : folder.substr(0, name_start);
  if (const std::string problem = untrusted_part(card_folder, true); !problem.empty())
    error_stop("card mode makes " + shown_path(folder) + " beside the card, but " + problem +
               ", so another user could swap it for a link of theirs during the run; copy the card into a folder of "
               "your own and run again");
  const PathKind kind = path_kind(folder);
  if (kind == PathKind::missing) return {};
  if (kind != PathKind::directory)
    error_stop(shown_path(folder) + " is not a folder: card mode writes its fonts into a folder of that name; move "
               "it away, or rename the card");
  if (const std::string problem = foreign_folder(folder); !problem.empty())
    error_stop(problem + ": card mode writes its fonts only into a folder of its own, or one of yours that no one "
                         "else may write; move it away and run again");
  const std::vector<std::string> entries =
      stop_on_failure(StopKind::error, [&] { return list_directory(folder); });
  std::vector<std::string> leftovers;
  for (const std::string& entry : entries) {
    const std::string path = path_join(folder, entry);
    const bool partial = std::any_of(names.begin(), names.end(),
                                     [&](const std::string& name) { return is_partial_file_of(entry, name); });
    if (!partial && std::find(names.begin(), names.end(), entry) == names.end())
      error_stop(shown_path(path) + " is in the way: card mode writes only its fonts into " + shown_path(folder) +
                 ", and replaces them when run again, in a folder that holds nothing else; move " + shown_path(entry) +
                 " away and run again");
    if (is_link(path) || path_kind(path) != PathKind::regular)
      error_stop(shown_path(path) + " is not a regular file: card mode replaces only the fonts it wrote there; "
                 "move it away and run again");
    if (partial) {
      leftovers.push_back(entry);
      continue;
    }
    stop_on_failure(StopKind::error, [&] { check_replaceable(path, true); });
  }
  return leftovers;
}

}  // namespace

CardKit read_kit(const std::string& folder, const std::string& configuration) {
  const Configuration config = load_config(path_join(folder, configuration));
  CardKit kit;
  for (const KitInput& input : kit_inputs) {
    const RunFileRow& row = run_file_row(input.key);
    const std::string path = kit_input_path(folder, config, row);
    kit.*input.file = {path, stop_on_failure(StopKind::fatal, [&] { return read_whole_file(path, row.read_limit); })};
  }
  if (!config.batch.font_version.empty()) kit.font_version = config.batch.font_version;
  return kit;
}

Bytes read_card_image(const std::string& path, const std::string& option) {
  std::size_t known_size = 0;
  try {
    return read_whole_file(path, card_size_limit());
  } catch (const Failure& failure) {
    // Only the size limit gets its own message; any other failure becomes an error stop that keeps
    // its operation and path.
    if (!failure.too_large) throw Stop{StopKind::error, failure.text(), failure.operation, failure.path};
    known_size = failure.size;
  }
  card_too_large_stop(path, known_size, option);
}

std::string fonts_folder_of(const std::string& card) {
  const std::size_t name_start = last_step_start(card);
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
  std::vector<FontType> types;
  for (const FontTypeRow& row : font_types) types.push_back(row.size);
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
  const std::vector<std::string> leftovers = check_fonts_folder(folder, names);
  const std::vector<CardFontSet> sets = card_fonts(card, image, kit, types, font_date(std::getenv("SOURCE_DATE_EPOCH")),
                                                   processor_count(), &interrupts);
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
  // Made now, or taken only as the checks took it: nothing that appeared since is used.
  // Opened once: every file below is made, written and renamed through it.
  struct HeldFolder {
    FileHandle handle = -1;
    ~HeldFolder() {
      if (handle != -1) release_file(handle);
    }
  } fonts;
  try {
    fonts.handle = make_own_folder(folder);
  } catch (const Failure& failure) {
    error_stop("cannot make the folder " + shown_path(folder) + " beside the card: " + failure.reason +
               "; check that the card's folder takes new folders, and run again");
  }
  for (const std::string& leftover : leftovers) remove_in_folder(fonts.handle, folder, leftover);
  for (const CardFontSet& set : sets) {
    for (const FontFile& file : set.files) {
      check_interrupt(&interrupts);
      const std::string path = path_join(folder, file.name);
      stop_on_failure(StopKind::error, [&] {
        BufferedWriter writer(begin_replacement_in(fonts.handle, folder, file.name), path);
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
