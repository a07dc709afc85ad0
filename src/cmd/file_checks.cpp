#include "cmd/file_checks.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "programs/batch_build.hpp"
#include "programs/tile_list.hpp"
#include "output/pbm_writer.hpp"
#include "platform/failure.hpp"
#include "platform/file_io.hpp"
#include "platform/output_guard.hpp"
#include "platform/path_join.hpp"
#include "platform/process_start.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

bool is_output(const RunFileRow& row) { return row.role == FileRole::written || row.role == FileRole::made; }

// What this run writes before it ends: what dotkiln writes, and in batch
// mode what the programs make; the script's files are made when it runs.
bool written_now(const RunFileRow& row, bool batch) {
  return row.role == FileRole::written || (batch && row.role == FileRole::made);
}

// The fonts a batch run finishes with: a mistake in their place is the
// user's, an error stop, whichever font it is.
bool is_finished_font(const RunFileRow& row) {
  return row.key == FileKey::finished_font || row.key == FileKey::woff2 || row.key == FileKey::bitmap_font ||
         row.key == FileKey::pcf_font;
}

// How a check of an output's place stops.
StopKind place_stop(const RunFileRow& row) { return is_finished_font(row) ? StopKind::error : row.stop; }

// A program named without a folder is looked up in the search path, not here.
bool names_a_place(const RunFile& file) {
  if (file.path.empty() || file.row->role == FileRole::text || file.row->role == FileRole::tile_folder) return false;
  if (file.row->role != FileRole::program) return true;
  return file.path.find('/') != std::string::npos ||
         (path_separator == '\\' && file.path.find('\\') != std::string::npos);
}

// "header.bdf ("data"."bdfHeader12", the BDF header)"
std::string named(const RunFile& file) {
  return shown_path(file.path) + " (" + key_text(*file.row) + ", " + std::string(file.row->words) + ")";
}

// A stop whose text shows the paths of `files`.
[[noreturn]] void stop_naming(StopKind kind, std::string text, std::vector<std::string> files) {
  throw Stop{kind, std::move(text), {}, {}, std::move(files)};
}

[[noreturn]] void clash(const RunFile& output, const RunFile& other) {
  stop_naming(StopKind::error,
              named(output) + " and " + named(other) + " are one file: " + std::string(output.row->words) +
                  " would overwrite " + std::string(other.row->words) + "; give each a path of its own",
              {output.path, other.path});
}

// What stands at an output's place must be writable there without harm.
void check_output_place(const RunFile& file, bool batch) {
  const RunFileRow& row = *file.row;
  const StopKind kind = place_stop(row);
  switch (path_kind(file.path)) {
    case PathKind::unknown:  // opening it says what is wrong
      return;
    case PathKind::missing:
    case PathKind::regular:
      // Held open by another program (on Windows, an installed font is) or
      // read-only: found now, not after the programs have run. Every file
      // is written beside its place, never in it: that folder must take one.
      if (row.role == FileRole::made && !batch) return;
      if (row.role == FileRole::written) stop_on_failure(kind, [&] { check_replaceable(file.path, false); });
      stop_on_failure(kind, [&] { check_replaceable(file.path, true); });
      return;
    case PathKind::directory:
      throw Stop{row.stop, "open " + shown_path(file.path) + ": Is a directory", "open", file.path};
    case PathKind::character_device:
      // dotkiln writes a device in place; what a program makes, or dotkiln
      // renames into place, would take the device's place.
      if (row.role == FileRole::written) return;
      stop_naming(StopKind::error,
                  named(file) + " is a device, not a file: " + std::string(row.words) +
                      " is made beside its place and renamed there, which would replace the device; name a file",
                  {file.path});
    case PathKind::other:
      stop_naming(StopKind::error, named(file) + " is a FIFO, socket or block device, not a file; name a file",
                  {file.path});
  }
}

// The files of the run that exist, by the file each reaches: a tile that
// reaches one of them would be written over it.
struct KnownFile {
  FileIdentity identity;
  const RunFile* file;
};

std::vector<KnownFile> known_files(const std::vector<RunFile>& files) {
  std::vector<KnownFile> known;
  for (const RunFile& file : files) {
    if (!names_a_place(file)) continue;
    if (const std::optional<FileIdentity> identity = file_identity(file.path)) known.push_back({*identity, &file});
  }
  return known;
}

// One tile (or the outline the tracer writes beside it) as the writes will
// meet it: nothing, or a file that takes it and is no other file of the run.
void check_tile(const RunFile& folder, const std::string& tile, const char* what,
                const std::vector<KnownFile>& known) {
  const std::string where = shown_path(tile) + " (" + what + " in " + key_text(*folder.row) + ")";
  if (is_dangling_link(tile))
    stop_naming(StopKind::error,
                where + " is a symbolic link to nothing: writing it would make a file where the link points; "
                        "remove the link",
                {tile});
  switch (path_kind(tile)) {
    case PathKind::missing:
    case PathKind::unknown:  // writing it says what is wrong
    case PathKind::character_device:  // written in place
      return;
    case PathKind::directory:
      throw Stop{folder.row->stop, "open " + shown_path(tile) + ": Is a directory", "open", tile};
    case PathKind::other:
      stop_naming(StopKind::error, where + " is a FIFO, socket or block device, not a file; remove it", {tile});
    case PathKind::regular:
      break;
  }
  if (const std::optional<FileIdentity> identity = file_identity(tile)) {
    for (const KnownFile& other : known) {
      if (other.identity == *identity)
        stop_naming(StopKind::error,
                    where + " and " + named(*other.file) + " are one file: the tiles would overwrite " +
                        std::string(other.file->row->words) + "; remove the link, or give " + key_text(*folder.row) +
                        " a folder of its own",
                    {tile, other.file->path});
    }
  }
  stop_on_failure(folder.row->stop, [&] { check_replaceable(tile, false); });
}

void check_tile_folder(const RunFile& folder, const std::vector<std::int32_t>& tile_codes, bool batch,
                       const std::vector<RunFile>& files) {
  const PathKind kind = folder.path.empty() ? PathKind::directory : path_kind(folder.path);
  if (kind != PathKind::directory && kind != PathKind::missing && kind != PathKind::unknown)
    throw Stop{folder.row->stop, "open " + shown_path(folder.path) + ": Not a directory", "open", folder.path};
  // One still to be made: the folder it is made in must be one to trust.
  if (kind == PathKind::missing && !tile_codes.empty()) {
    const std::string first = path_join(folder.path, pbm_tile_name(tile_codes.front()));
    stop_on_failure(folder.row->stop, [&] { check_replaceable(first, false); });
  }
  if (kind != PathKind::directory) return;
  const std::vector<KnownFile> known = known_files(files);
  for (std::int32_t code : tile_codes) {
    const std::string tile = path_join(folder.path, pbm_tile_name(code));
    check_tile(folder, tile, "a tile", known);
    if (batch) check_tile(folder, outline_of_tile(tile), "an outline", known);
  }
}

// An output may not take the place of the tile folder, nor of a folder the
// run makes to hold it.
void check_outputs_off_the_tile_folder(const std::vector<RunFile>& files, const RunFile& folder, bool batch) {
  if (folder.path.empty() || path_kind(folder.path) != PathKind::missing) return;  // there: checked as a folder
  for (const RunFile& file : files) {
    if (!written_now(*file.row, batch) || file.path.empty() || !is_folder_or_above(file.path, folder.path)) continue;
    stop_naming(StopKind::error,
                named(file) + " names the tile folder " + shown_path(folder.path) + " (" + key_text(*folder.row) +
                    ") or a folder above it, which the run makes first: " + std::string(file.row->words) +
                    " needs a file name of its own",
                {file.path, folder.path});
  }
}

// The programs of a batch are found before the first write, each where the
// run will start it.
void check_programs(const Conversion& conversion) {
  for (const RunFile& file : conversion.files) {
    if (file.row->role == FileRole::program) stop_on_failure(file.row->stop, [&] { check_program(file.path); });
  }
  // dotkiln's own builder writes the WOFF2 by the woff2 library.
  const std::string& woff2 = conversion.config.batch.woff2;
  if (!woff2.empty() && !dotkiln_builds(conversion.config)) {
    const std::string fonttools = fonttools_beside(conversion.config.batch.ttx);
    stop_on_failure(StopKind::fatal, [&] { check_program(fonttools); });
  }
}

// Outlines that are no tile's would be imported into the font by the script's u*.svg.
void check_foreign_outlines(const RunFile& folder, const std::vector<std::int32_t>& tile_codes) {
  const std::vector<std::string> foreign =
      stop_on_failure(folder.row->stop, [&] { return foreign_outlines(folder.path, tile_codes); });
  if (foreign.empty()) return;
  std::string names;
  constexpr std::size_t shown = 5;
  for (std::size_t i = 0; i < foreign.size() && i < shown; ++i) names += (i > 0 ? ", " : "") + foreign[i];
  if (foreign.size() > shown) names += " and " + std::to_string(foreign.size() - shown) + " more";
  const std::string where = folder.path.empty() ? "the working directory" : shown_path(folder.path);
  stop_naming(StopKind::error,
              where + " (" + key_text(*folder.row) + ", the tile folder) holds " + names +
                  ", named like outlines of tiles but with no tile beside them: FontForge would import them into "
                  "the font; move them, or give " + key_text(*folder.row) + " a folder of its own",
              {folder.path});
}

}  // namespace

void check_template(const Conversion& conversion) {
  for (const RunFile& file : conversion.files) {
    if (file.row->key != FileKey::fontforge_template) continue;
    // Opened only when it is a file: a FIFO would wait for a writer.
    const PathKind kind = path_kind(file.path);
    if (kind != PathKind::regular && kind != PathKind::missing && kind != PathKind::unknown)
      throw Stop{file.row->stop, "open " + shown_path(file.path) + ": not a file", "open", file.path};
    stop_on_failure(file.row->stop, [&] { release_file(open_input_file(file.path)); });
  }
}

void claim_outputs(const Conversion& conversion, bool batch, OutputClaims& claims) {
  std::vector<std::pair<std::string, const RunFile*>> places;
  for (const RunFile& file : conversion.files) {
    const FileRole role = file.row->role;
    const bool to_claim = written_now(*file.row, batch) || role == FileRole::tile_folder;
    if (!to_claim || (file.path.empty() && role != FileRole::tile_folder)) continue;
    if (path_kind(file.path) == PathKind::character_device) continue;  // many may write a device
    places.emplace_back(claim_file(file.path.empty() ? "." : file.path), &file);
  }
  // Taken in one order by every run, so that of two runs on the same
  // outputs one goes on and the other stops.
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A place two outputs share is claimed once; that they clash is said later.
  places.erase(std::unique(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               places.end());
  for (const auto& place : places) {
    const RunFile* file = place.second;
    const bool claimed = stop_on_failure(StopKind::fatal, [&] { return claims.claim(file->path.empty() ? "." : file->path); });
    if (!claimed)
      stop_naming(StopKind::error,
                  named(*file) + " is in use by another dotkiln run; wait for it to end, or give this run outputs "
                                 "of its own",
                  {file->path});
  }
}

std::vector<RunFile> needed_files(const Conversion& conversion, const Options& options) {
  std::vector<RunFile> files;
  for (const RunFileRow& row : run_file_rows) {
    bool needed = true;
    if (row.need == FileNeed::font_type)
      needed = row.key == conversion.font.header || row.key == conversion.font.ank_font;
    if (row.need == FileNeed::batch || row.need == FileNeed::batch_optional) needed = options.batch;
    // What only the programs use is neither required nor checked nor claimed without them.
    if (row.need == FileNeed::batch_tools) needed = options.batch && !dotkiln_builds(conversion.config);
    if (!needed) continue;
    std::string path;
    switch (row.key) {
      case FileKey::config: path = options.config; break;
      case FileKey::image: path = options.image; break;
      case FileKey::finished_font: path = options.ttf; break;  // named by the run once the version is known
      default: path = setting_value(row, conversion.config); break;
    }
    files.push_back({&row, std::move(path)});
  }
  return files;
}

void require_settings(const Conversion& conversion) {
  for (const RunFile& file : conversion.files) {
    const RunFileRow& row = *file.row;
    // Options have their defaults; an optional key may stay empty.
    const bool optional = row.need == FileNeed::optional || row.need == FileNeed::batch_optional;
    if (row.record == "-" || optional || !file.path.empty()) continue;
    throw Stop{row.stop, not_set_text(row, conversion.config_filename)};
  }
}

void check_run_files(const Conversion& conversion, const std::vector<std::int32_t>& tile_codes, bool batch) {
  const std::vector<RunFile>& files = conversion.files;
  const RunFile* tile_folder = nullptr;
  for (const RunFile& file : files) {
    if (file.row->role == FileRole::tile_folder) tile_folder = &file;
  }
  for (const RunFile& file : files) {
    if (is_output(*file.row) && !file.path.empty()) check_output_place(file, batch);
  }
  if (tile_folder != nullptr) {
    check_outputs_off_the_tile_folder(files, *tile_folder, batch);
    check_tile_folder(*tile_folder, tile_codes, batch, files);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    const RunFile& output = files[i];
    if (!is_output(*output.row) || output.path.empty()) continue;
    // Outputs first in each pair, so the message says what would be lost.
    for (std::size_t j = 0; j < files.size(); ++j) {
      const RunFile& other = files[j];
      if (j == i || !names_a_place(other) || (is_output(*other.row) && j < i)) continue;
      if (same_file(output.path, other.path)) clash(output, other);
    }
  }
  if (tile_folder != nullptr) {
    for (const RunFile& file : files) {
      if (!names_a_place(file)) continue;
      const std::string name = file.path.substr(last_step_start(file.path));
      if (is_tile_like_name(name) && lies_in_folder(file.path, tile_folder->path)) {
        const std::string folder =
            tile_folder->path.empty() ? "the working directory" : shown_path(tile_folder->path);
        stop_naming(StopKind::error,
                    named(file) + " lies in the tile folder " + folder + " (" + key_text(*tile_folder->row) +
                        ") under a name the tiles and their outlines take (u*.pbm, u*.svg): they would overwrite it "
                        "or FontForge would import it; give it another name or place",
                    {file.path, tile_folder->path});
      }
    }
  }
  // What this run writes needs its folder: one that exists, or the tile
  // folder (made first, with the folders above it). What the script makes
  // when the user runs it later is left to then.
  const std::string made_folder = tile_folder != nullptr ? tile_folder->path : std::string();
  for (const RunFile& file : files) {
    if (!written_now(*file.row, batch) || file.path.empty() || folder_ready_for(file.path, made_folder)) continue;
    stop_naming(place_stop(*file.row), named(file) + ": its folder does not exist; create it, or name a file in a folder that does",
                {file.path});
  }
  if (batch && tile_folder != nullptr) check_foreign_outlines(*tile_folder, tile_codes);
  if (batch) check_programs(conversion);
}

}  // namespace dotkiln
