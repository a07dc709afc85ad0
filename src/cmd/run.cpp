#include "cmd/run.hpp"

#include <exception>
#include <new>
#include <optional>

#include "cmd/config.hpp"
#include "cmd/quoted_text.hpp"
#include "fontbuild/batch_build.hpp"
#include "fontbuild/fontforge_script.hpp"
#include "fontbuild/ttf_filename.hpp"
#include "glyphs/ank_import.hpp"
#include "glyphs/conversion.hpp"
#include "glyphs/kanji_runs.hpp"
#include "glyphs/system_card.hpp"
#include "output/bdf_writer.hpp"
#include "output/glyph_output.hpp"
#include "platform/buffered_writer.hpp"
#include "platform/console.hpp"
#include "platform/file_io.hpp"
#include "platform/output_guard.hpp"
#include "platform/path_join.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

// An output that names one of the run's inputs is an error stop before it is emptied.
void refuse_input_as_output(const std::string& output, const char* output_role, const std::vector<InputFile>& inputs) {
  if (std::optional<std::string> clash = input_as_output_clash(output, output_role, inputs)) error_stop(*clash);
}

int exit_status(StopKind kind) { return kind == StopKind::error ? 1 : 2; }

std::string unknown_font_type_text(const std::string& value) {
  std::string known;
  for (std::size_t i = 0; i < font_types.size(); ++i) {
    if (i > 0) known += i + 1 == font_types.size() ? " or " : ", ";
    known += font_types[i].option_value;
  }
  return "unknown font type " + quote_text(value) + ": use " + known;
}

// A stop about a tile that could not be written gets the key of the tile folder.
template <class Work>
void with_tile_origin(const Conversion& conversion, Work&& work) {
  const std::string tile_start = "open " + path_join(conversion.setting.PbmDir, "u");
  try {
    work();
  } catch (Stop& stop) {
    if (stop.text.starts_with(tile_start) && stop.text.find(".pbm: ") != std::string::npos)
      stop.text += " (" + setting_origin(conversion, conversion.setting.PbmDir) + ")";
    throw;
  }
}

// Many dumps carry the 512 bytes a copier put before the ROM; the ROM itself
// is whole 8 KiB banks.
constexpr std::size_t copier_header_size = 512;
constexpr std::size_t rom_bank_size = 8192;

// The first kanji record, JIS 0x2121, is the ideographic space: blank in any
// kanji font. Ink there means the records are not where this type expects them.
bool first_kanji_is_blank(const Bytes& image, const FontTypeRow& font) {
  const auto start = static_cast<std::size_t>(font.glyph_start_offset);
  for (std::size_t i = start; i < start + static_cast<std::size_t>(font.record_size); ++i) {
    if (image[i] != '\0') return false;
  }
  return true;
}

// The finished font must not take the place of anything the run reads or
// writes: `files` are the run's inputs and outputs so far, the batch's own
// files are added here.
void refuse_finished_font_clash(const Conversion& conversion, std::vector<InputFile> files, const std::string& font) {
  const JsonSetting& setting = conversion.setting;
  files.push_back({"FontForge script", setting.FontForgeScript});
  files.push_back({"FontForge project", setting.FontForgeProject});
  files.push_back({"intermediate TrueType font", setting.WorkTtf});
  files.push_back({"OS/2 dump", setting.Batch.TtxXml});
  files.push_back({"patched OS/2 dump", setting.Batch.EditedTtxXml});
  for (const InputFile& file : files) {
    if (same_file(font, file.path))
      error_stop(font + ": the finished font would overwrite the " + file.role + " " + file.path);
  }
}

}  // namespace

void conversion_run(const Options& options) {
  Conversion conversion;
  conversion.verbose_mode = options.verbose;
  conversion.config_filename = options.config;
  if (options.batch) console_line("batch_mode", "true");
  console_line("json_filename", options.config);
  conversion.setting = with_origin(options.config, path_origin(options.config, "the configuration file, -config"),
                                   [&] { return load_config(options.config); });
  const JsonSetting& setting = conversion.setting;

  console_line("font_type", options.font_type);
  const FontTypeRow* row = find_font_type(options.font_type);
  if (row == nullptr) fatal_stop(unknown_font_type_text(options.font_type));
  conversion.font = *row;
  const FontTypeRow& font = conversion.font;
  const std::string& header_file = setting.Data.*font.header;
  const std::string& ank_bdf_file = setting.Data.*font.ank_font;
  std::string font_name(font.font_name);

  std::int64_t pos_image = font.glyph_start_offset;

  const std::string& tile_directory = setting.PbmDir;
  // Only a path reported missing is created; whether that worked shows when
  // the first tile is written.
  if (path_state(tile_directory) == PathState::missing) make_directories(tile_directory);

  conversion.ank_mapping = init_ank_mapping(font.ank_encoding);
  const std::string& table = setting.Data.Cp932Table;
  require_setting(conversion, table, StopKind::fatal);
  conversion.c2u_mapping =
      with_origin(table, setting_origin(conversion, table), [&] { return read_c2u_mapping_table(table); });
  // Without a single pair every kanji would land under code point 0.
  if (conversion.c2u_mapping.empty())
    fatal_stop(table + ": no line holds a pair of codes like 0x889F<TAB>0x4E9C (a Shift_JIS code, blanks or a tab, "
                       "its Unicode code point); use a code page 932 to Unicode table");

  std::vector<InputFile> inputs = {{"configuration", options.config},
                                   {"Shift_JIS table", table},
                                   {"BDF header", header_file},
                                   {"ANK font", ank_bdf_file},
                                   {"System Card image", options.image}};
  require_setting(conversion, setting.OutputBdf, StopKind::error);
  refuse_input_as_output(setting.OutputBdf, "BDF font", inputs);
  // The BDF font takes the place of an earlier one only when it is complete.
  std::optional<BufferedWriter> bdf_writer;
  with_origin(setting.OutputBdf, setting_origin(conversion, setting.OutputBdf), [&] {
    stop_on_failure(StopKind::error,
                    [&] { bdf_writer.emplace(setting.OutputBdf, WriteMode::replace_when_complete); });
  });
  GlyphOutput output{*bdf_writer, tile_directory};
  require_setting(conversion, header_file, StopKind::fatal);
  with_origin(header_file, setting_origin(conversion, header_file), [&] { out_bdf_header(header_file, *bdf_writer); });
  require_setting(conversion, ank_bdf_file, StopKind::fatal);
  with_tile_origin(conversion, [&] {
    with_origin(ank_bdf_file, setting_origin(conversion, ank_bdf_file),
                [&] { out_afont(conversion, ank_bdf_file, output); });
  });

  console_line("image_filename", options.image);
  Bytes image;
  try {
    image = read_whole_file(options.image);
  } catch (const Failure& failure) {
    error_stop(failure.text() + " (" + path_origin(options.image, "the -image option") + ")");
  }
  if (image.size() % rom_bank_size == copier_header_size) image.erase(0, copier_header_size);
  conversion.image_version = getver(image);
  if (!conversion.image_version.empty()) {
    console_line("image_version", conversion.image_version);
    font_name += " Ver." + conversion.image_version;
  }
  const std::int64_t needed = image_size_needed(font);
  if (static_cast<std::int64_t>(image.size()) < needed) {
    error_stop(options.image + ": the image holds " + std::to_string(image.size()) + " bytes, but font type " +
               options.font_type + " needs " + std::to_string(needed) + " bytes of glyph records");
  }
  if (!first_kanji_is_blank(image, font)) {
    error_write("warning: " + options.image +
                ": the first kanji glyph (JIS 0x2121, the ideographic space) is not blank; the file may not be a "
                "System Card image, may start with a header of another size, or may need another -font_type\n");
  }

  with_tile_origin(conversion, [&] {
    for (const KanjiRun& run : kanji_runs) out_pce(conversion, image, pos_image, run.start_code, run.count, output);
    out_extra(conversion, output);
  });
  with_origin(setting.OutputBdf, setting_origin(conversion, setting.OutputBdf), [&] { close_bdf(*bdf_writer); });

  inputs.push_back({"BDF font", setting.OutputBdf});
  inputs.push_back({"FontForge template", setting.Data.FontForgeTemplate});
  require_setting(conversion, setting.FontForgeScript, StopKind::error);
  refuse_input_as_output(setting.FontForgeScript, "FontForge script", inputs);
  with_origin(setting.FontForgeScript, setting_origin(conversion, setting.FontForgeScript), [&] {
    output_font_forge_script(conversion, font_name, setting.OutputBdf, setting.FontForgeScript);
  });
  if (!options.batch) return;
  const std::string finished_font = ttf_filename(font, conversion.image_version, options.ttf);
  refuse_finished_font_clash(conversion, inputs, finished_font);
  batch_build(conversion, output.tile_codes, finished_font);
}

int run_dotkiln(const std::string& program, const std::vector<std::string>& args) {
  ParseResult parsed = parse_command_line(args);
  switch (parsed.outcome) {
    case ParseOutcome::help:
      error_write(usage_summary(program));
      return 0;
    case ParseOutcome::error:
      error_write(parsed.message + "\n" + usage_summary(program));
      return 2;
    case ParseOutcome::ok:
      break;
  }
  try {
    conversion_run(parsed.options);
  } catch (const Stop& stop) {
    error_write(stop.text + "\n");
    return exit_status(stop.kind);
  } catch (const Failure& failure) {
    // Every failure that no caller classed as an error stop is fatal.
    error_write(failure.text() + "\n");
    return exit_status(StopKind::fatal);
  } catch (const std::bad_alloc&) {
    error_write("out of memory\n");
    return exit_status(StopKind::fatal);
  } catch (const std::exception& exception) {
    error_write(std::string(exception.what()) + "\n");
    return exit_status(StopKind::fatal);
  }
  return 0;
}

}  // namespace dotkiln
