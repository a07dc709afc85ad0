#include "cmd/run.hpp"

#include <exception>
#include <new>
#include <optional>

#include "cmd/config.hpp"
#include "fontbuild/batch_build.hpp"
#include "fontbuild/fontforge_script.hpp"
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
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

// An output that names one of the run's inputs is an error stop before it is emptied.
void refuse_input_as_output(const std::string& output, const char* output_role, const std::vector<InputFile>& inputs) {
  if (std::optional<std::string> clash = input_as_output_clash(output, output_role, inputs)) error_stop(*clash);
}

int exit_status(StopKind kind) { return kind == StopKind::error ? 1 : 2; }

}  // namespace

void conversion_run(const Options& options) {
  Conversion conversion;
  conversion.verbose_mode = options.verbose;
  if (options.batch) console_line("batch_mode", "true");
  console_line("json_filename", options.config);
  conversion.setting = load_config(options.config);
  const JsonSetting& setting = conversion.setting;

  console_line("font_type", options.font_type);
  const FontTypeRow* row = find_font_type(options.font_type);
  if (row == nullptr) fatal_stop(options.font_type);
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
  conversion.c2u_mapping = read_c2u_mapping_table(setting.Data.Cp932Table);

  std::vector<InputFile> inputs = {{"configuration", options.config},
                                   {"Shift_JIS table", setting.Data.Cp932Table},
                                   {"BDF header", header_file},
                                   {"ANK font", ank_bdf_file},
                                   {"System Card image", options.image}};
  refuse_input_as_output(setting.OutputBdf, "BDF font", inputs);
  std::optional<BufferedWriter> bdf_writer;
  stop_on_failure(StopKind::error, [&] { bdf_writer.emplace(setting.OutputBdf); });
  GlyphOutput output{*bdf_writer, tile_directory};
  out_bdf_header(header_file, *bdf_writer);
  out_afont(conversion, ank_bdf_file, output);

  console_line("image_filename", options.image);
  Bytes image;
  try {
    image = read_whole_file(options.image);
  } catch (const Failure& failure) {
    // What the ANK stage wrote stays in the file.
    stop_on_failure(StopKind::error, [&] { bdf_writer->flush(); });
    error_stop(failure.text());
  }
  conversion.image_version = getver(image);
  if (!conversion.image_version.empty()) {
    console_line("image_version", conversion.image_version);
    font_name += " Ver." + conversion.image_version;
  }
  const std::int64_t needed = image_size_needed(font);
  if (static_cast<std::int64_t>(image.size()) < needed) {
    stop_on_failure(StopKind::error, [&] { bdf_writer->flush(); });
    error_stop(options.image + ": the image holds " + std::to_string(image.size()) + " bytes, but font type " +
               options.font_type + " needs " + std::to_string(needed) + " bytes of glyph records");
  }

  for (const KanjiRun& run : kanji_runs) out_pce(conversion, image, pos_image, run.start_code, run.count, output);
  out_extra(conversion, output);
  close_bdf(*bdf_writer);

  inputs.push_back({"BDF font", setting.OutputBdf});
  inputs.push_back({"FontForge template", setting.Data.FontForgeTemplate});
  refuse_input_as_output(setting.FontForgeScript, "FontForge script", inputs);
  output_font_forge_script(conversion, font_name, setting.OutputBdf, setting.FontForgeScript);
  if (options.batch) batch_build(conversion, options.ttf);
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
