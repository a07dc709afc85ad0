#pragma once
// The table of the run's files: every configuration key and option that
// names a path, and the font version and font type, the keys that name none. Loading
// the configuration, the "is not set" stops, the checks that no output takes
// the place of another file and the note on where a path came from all take
// their facts from here.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "mapping/configuration.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

enum class FileKey {
  config,
  image,
  finished_font,
  shift_jis_table,
  output_bdf,
  bdf_header_12,
  bdf_header_16,
  ank_font_6x12,
  ank_font_8x16,
  ank_font_8x12,
  fontforge_script,
  fontforge_template,
  fontforge_project,
  work_ttf,
  tile_directory,
  os2_dump,
  patched_os2_dump,
  potrace,
  fontforge,
  ttx,
  font_version,
  woff2,
  configured_font_type,
  builder,
  bitmap_font,
  pcf_font,
};

enum class FileRole {
  read,         // an input: read (and checked) before anything is written
  written,      // an output dotkiln writes itself: a device is written in place
  made,         // an output a program makes, or dotkiln renames into place:
                // only a regular file, or nothing yet, may stand there
  tile_folder,  // the folder of the tiles
  program,      // started in batch mode by the programs' builder
  text,         // names no file
};

enum class FileNeed {
  always,     // every run: also what the script names, since it is always written
  font_type,  // the runs of a font type that names it (a BDF header, an ANK font)
  batch,      // batch mode
  batch_tools,  // batch mode when the programs build the finished font
  optional,   // may be left unset
  batch_optional,  // batch mode, when set
};

struct RunFileRow {
  FileKey key;
  std::string_view record;  // "" for the top level, "data" or "batch"; "-" for an option
  std::string_view name;    // the JSON key ("cp932Table") or the option ("image")
  std::string_view words;   // what it is to the run: "the Shift_JIS table"
  FileRole role;
  FileNeed need;
  StopKind stop;            // how the run stops when it is unset or cannot be read or written
  std::size_t read_limit;   // the most bytes an input may hold (0: not read by dotkiln)
  std::string* (*field)(Configuration&);  // where the configuration holds it; none for an option
};

// The table, in the order its "is not set" checks run.
extern const std::array<RunFileRow, 26> run_file_rows;

const RunFileRow& run_file_row(FileKey key);

// How the user names the row: "\"data\".\"cp932Table\"", "\"outputBdf\"" or "-image".
std::string key_text(const RunFileRow& row);

// The row's value in `configuration` (empty for an option row).
std::string setting_value(const RunFileRow& row, const Configuration& configuration);

// One file of this run: its row and the path it has.
struct RunFile {
  const RunFileRow* row;
  std::string path;
};

// The file of the run that `path` is (never a row that names no file): the
// one with exactly that path, or,
// for a tile ("u....pbm") in the tile folder, the tile folder; none otherwise.
const RunFile* file_of_path(const std::vector<RunFile>& files, const std::string& path);

// Where a file's path came from, for a message about it: the option, or the
// key and the configuration file, and for a relative path the working
// directory it is taken from.
std::string path_origin(const RunFile& file, const std::string& config_filename);

// Of a path from a configuration that holds a control character: which it
// holds ("a tab (\t) and a form feed (\f)", in the order they come) and that a
// backslash in JSON begins an escape, with what to write instead.
std::string escape_note(const std::string& path);

// The values of "batch"."builder": who builds the finished font.
inline constexpr std::string_view builder_by_programs = "tools";  // also when unset
inline constexpr std::string_view builder_dotkiln = "dotkiln";

// Whether dotkiln's own builder makes the finished font (the configuration's
// builder is known to be one of the two values).
inline bool dotkiln_builds(const Configuration& configuration) {
  return configuration.batch.builder == builder_dotkiln;
}

// The "is not set" text: 'dotkiln16.json: "data"."cp932Table" (the Shift_JIS table) is not set'.
std::string not_set_text(const RunFileRow& row, const std::string& config_filename);

}  // namespace dotkiln
