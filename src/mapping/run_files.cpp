#include "mapping/run_files.hpp"

#include "platform/failure.hpp"
#include "platform/file_io.hpp"
#include "platform/path_join.hpp"

namespace dotkiln {

namespace {

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;

// Cards are 256 KiB; four times the largest ROM the console takes leaves room
// for any dump with a header, and none for a CD image given by mistake.
constexpr std::size_t image_limit = 4 * MiB;
// The code page 932 table is some 300 KiB; BDF fonts of one ANK set a few MiB at most.
constexpr std::size_t table_limit = 8 * MiB;
constexpr std::size_t header_limit = 1 * MiB;
constexpr std::size_t ank_font_limit = 64 * MiB;
constexpr std::size_t config_limit = 16 * MiB;
constexpr std::size_t os2_dump_limit = 64 * MiB;

using enum FileKey;
using enum FileRole;
using enum FileNeed;
constexpr StopKind fatal = StopKind::fatal;
constexpr StopKind error = StopKind::error;

}  // namespace

const std::array<RunFileRow, 26> run_file_rows = {{
    {config, "-", "config", "the configuration file", read, always, fatal, config_limit, nullptr},
    {image, "-", "image", "the System Card image", read, always, error, image_limit, nullptr},
    {finished_font, "-", "ttf", "the finished font", made, batch, fatal, 0, nullptr},
    {shift_jis_table, "data", "cp932Table", "the Shift_JIS table", read, always, fatal, table_limit,
     [](Configuration& c) { return &c.data.shift_jis_table; }},
    {output_bdf, "", "outputBdf", "the BDF font", written, always, error, 0,
     [](Configuration& c) { return &c.output_bdf; }},
    {bdf_header_12, "data", "bdfHeader12", "the BDF header", read, font_type, fatal, header_limit,
     [](Configuration& c) { return &c.data.bdf_header_12; }},
    {bdf_header_16, "data", "bdfHeader16", "the BDF header", read, font_type, fatal, header_limit,
     [](Configuration& c) { return &c.data.bdf_header_16; }},
    {ank_font_6x12, "data", "bdfFont6x12", "the ANK font", read, font_type, fatal, ank_font_limit,
     [](Configuration& c) { return &c.data.ank_font_6x12; }},
    {ank_font_8x16, "data", "bdfFont8x16", "the ANK font", read, font_type, fatal, ank_font_limit,
     [](Configuration& c) { return &c.data.ank_font_8x16; }},
    {ank_font_8x12, "data", "bdfFont8x12", "the ANK font", read, font_type, fatal, ank_font_limit,
     [](Configuration& c) { return &c.data.ank_font_8x12; }},
    {fontforge_script, "", "fontForgeScript", "the FontForge script", written, always, error, 0,
     [](Configuration& c) { return &c.fontforge_script; }},
    // FontForge reads the template; the script names it.
    {fontforge_template, "data", "fontForgeTemplate", "the FontForge template", read, always, fatal, 0,
     [](Configuration& c) { return &c.data.fontforge_template; }},
    {fontforge_project, "", "fontForgeProject", "the FontForge project", made, always, fatal, 0,
     [](Configuration& c) { return &c.fontforge_project; }},
    {work_ttf, "", "workTtf", "the intermediate TrueType font", made, always, fatal, 0,
     [](Configuration& c) { return &c.work_ttf; }},
    // Empty means the working directory.
    {tile_directory, "", "pbmDir", "the tile folder", FileRole::tile_folder, optional, error, 0,
     [](Configuration& c) { return &c.tile_directory; }},
    {os2_dump, "batch", "ttxXml", "the OS/2 dump", made, batch_tools, fatal, os2_dump_limit,
     [](Configuration& c) { return &c.batch.os2_dump; }},
    {patched_os2_dump, "batch", "editedTtxXml", "the patched OS/2 dump", written, batch_tools, fatal, 0,
     [](Configuration& c) { return &c.batch.patched_os2_dump; }},
    {potrace, "batch", "potraceExe", "the tracer", program, batch_tools, fatal, 0,
     [](Configuration& c) { return &c.batch.potrace; }},
    {fontforge, "batch", "fontForgeExe", "FontForge", program, batch_tools, fatal, 0,
     [](Configuration& c) { return &c.batch.fontforge; }},
    {ttx, "batch", "ttxExe", "ttx", program, batch_tools, fatal, 0, [](Configuration& c) { return &c.batch.ttx; }},
    {font_version, "batch", "fontVersion", "the font version", text, optional, fatal, 0,
     [](Configuration& c) { return &c.batch.font_version; }},
    // Asked for by setting it; written beside the finished font from its bytes.
    {woff2, "batch", "woff2", "the WOFF2 web font", made, batch_optional, fatal, 0,
     [](Configuration& c) { return &c.batch.woff2; }},
    // Set in the kit's configurations: a configuration made for one type
    // gives a broken font of another.
    {configured_font_type, "", "fontType", "the font type", text, optional, fatal, 0,
     [](Configuration& c) { return &c.font_type; }},
    // Who builds the finished font: "tools" (the programs, when unset) or "dotkiln".
    {builder, "batch", "builder", "the font builder", text, optional, fatal, 0,
     [](Configuration& c) { return &c.batch.builder; }},
    // Built by dotkiln from the run's glyphs, beside the finished font.
    {bitmap_font, "batch", "otb", "the bitmap-only OpenType font", made, batch_optional, fatal, 0,
     [](Configuration& c) { return &c.batch.bitmap_font; }},
    // Made by dotkiln from the BDF text the run wrote, with either builder.
    {pcf_font, "batch", "pcf", "the PCF font", written, batch_optional, fatal, 0,
     [](Configuration& c) { return &c.batch.pcf_font; }},
}};

const RunFileRow& run_file_row(FileKey key) {
  for (const RunFileRow& row : run_file_rows) {
    if (row.key == key) return row;
  }
  return run_file_rows[0];  // every key has a row; the table test keeps it so
}

std::string key_text(const RunFileRow& row) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "-" + name.
  std::string text;
  if (row.record == "-") {
    text += '-';
    text += row.name;
    return text;
  }
  if (!row.record.empty()) {
    text += '"';
    text += row.record;
    text += "\".";
  }
  text += '"';
  text += row.name;
  text += '"';
  return text;
}

std::string setting_value(const RunFileRow& row, const Configuration& configuration) {
  if (row.field == nullptr) return {};
  // The accessor only points into the record; it changes nothing.
  return *row.field(const_cast<Configuration&>(configuration));
}

const RunFile* file_of_path(const std::vector<RunFile>& files, const std::string& path) {
  for (const RunFile& file : files) {
    if (file.path == path && file.row->role != FileRole::text) return &file;
  }
  for (const RunFile& file : files) {
    if (file.row->role != FileRole::tile_folder) continue;
    // A tile's path is the folder joined with a name of one step.
    const std::string name = path.substr(last_step_start(path));
    if (name.starts_with('u') && name.ends_with(".pbm") && path_join(file.path, name) == path) return &file;
  }
  return nullptr;
}

std::string escape_note(const std::string& path) {
  std::vector<std::string> names;
  for (const char character : path) {
    std::string name;
    switch (character) {
      case '\n': name = "a line feed (\\n)"; break;
      case '\t': name = "a tab (\\t)"; break;
      case '\f': name = "a form feed (\\f)"; break;
      case '\b': name = "a backspace (\\b)"; break;
      case '\r': name = "a carriage return (\\r)"; break;
      default:
        if (!has_control_character(std::string(1, character))) continue;
        name = "the control character " + shown_path(std::string(1, character));
    }
    bool named = false;
    for (const std::string& earlier : names) named = named || earlier == name;
    if (!named) names.push_back(std::move(name));
  }
  std::string text = "the path holds ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text + ": a backslash in JSON begins an escape; write each one as \\\\, or use /";
}

std::string path_origin(const RunFile& file, const std::string& config_filename) {
  const RunFileRow& row = *file.row;
  std::string source = row.record == "-" ? std::string(row.words) + ", " + key_text(row)
                                         : key_text(row) + " in " + shown_path(config_filename);
  // "C:\new\table.txt" in JSON holds a line feed: \n is an escape there.
  if (row.record != "-" && has_control_character(file.path)) source += "; " + escape_note(file.path);
  if (!is_relative_path(file.path)) return source;
  return source + "; relative paths are taken from the working directory " + working_directory();
}

std::string not_set_text(const RunFileRow& row, const std::string& config_filename) {
  return shown_path(config_filename) + ": " + key_text(row) + " (" + std::string(row.words) + ") is not set";
}

}  // namespace dotkiln
