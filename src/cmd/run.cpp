#include "cmd/run.hpp"

#include <exception>
#include <new>

#include "build/batch_build.hpp"
#include "build/fontforge_script.hpp"
#include "cmd/console.hpp"
#include "cmd/run_params.hpp"
#include "cmd/stop.hpp"
#include "glyphs/ank_import.hpp"
#include "glyphs/kanji_runs.hpp"
#include "glyphs/system_card.hpp"
#include "mapping/code_maps.hpp"
#include "output/bdf_writer.hpp"
#include "platform/buffered_writer.hpp"
#include "platform/file_io.hpp"
#include "platform/output_guard.hpp"

namespace dotkiln {

void conversion_run(const Options& options) {
  verbose_mode = options.verbose;
  if (options.batch) console_line("batch_mode", "true");
  console_line("json_filename", options.config);
  load_config(options.config);

  console_line("font_type", options.font_type);
  std::optional<FontTypeRow> row = find_font_type(options.font_type);
  if (!row) fatal_stop(options.font_type);
  font_type = row->size;
  font_height = row->font_height;
  font_width_ank = row->font_width_ank;
  const bool twelve_dot_header = font_type == font12 || font_type == font12a8;
  const std::string header_file = twelve_dot_header ? json_setting.Data.BdfHeader12 : json_setting.Data.BdfHeader16;
  const std::string ank_bdf_file = font_type == font12   ? json_setting.Data.BdfFont6x12
                                   : font_type == font16 ? json_setting.Data.BdfFont8x16
                                                         : json_setting.Data.BdfFont8x12;
  std::string font_name = row->font_name;

  std::int64_t pos_image = glyph_start_offset(font_type);

  pbm_dir = json_setting.PbmDir;
  // Only a path reported missing is created; whether that worked shows when
  // the first tile is written.
  if (path_state(pbm_dir) == PathState::missing) make_directories(pbm_dir);

  init_ank_mapping();
  read_c2u_mapping_table(json_setting.Data.Cp932Table);

  std::vector<InputFile> inputs = {{"configuration", options.config},
                                   {"Shift_JIS table", json_setting.Data.Cp932Table},
                                   {"BDF header", header_file},
                                   {"ANK font", ank_bdf_file},
                                   {"System Card image", options.image}};
  refuse_input_as_output(json_setting.OutputBdf, "BDF font", inputs, StopKind::error);
  std::unique_ptr<BufferedWriter> bdf_writer = create_buffered_output(json_setting.OutputBdf);
  out_bdf_header(header_file, *bdf_writer);
  out_afont(ank_bdf_file, *bdf_writer);

  console_line("image_filename", options.image);
  Bytes image;
  std::string error;
  if (!read_whole_file(options.image, image, error)) {
    bdf_writer->flush();  // what the ANK stage wrote stays in the file
    error_stop(error);
  }
  image_version = getver(image);
  if (!image_version.empty()) {
    console_line("image_version", image_version);
    font_name += " Ver." + image_version;
  }
  const std::int64_t needed = image_size_needed(font_type);
  if (static_cast<std::int64_t>(image.size()) < needed) {
    bdf_writer->flush();
    error_stop(options.image + ": the image holds " + std::to_string(image.size()) + " bytes, but font type " +
               options.font_type + " needs " + std::to_string(needed) + " bytes of glyph records");
  }

  for (const KanjiRun& run : kanji_runs) out_pce(image, pos_image, run.start_code, run.count, *bdf_writer);
  out_extra(*bdf_writer);
  close_bdf(*bdf_writer);

  inputs.push_back({"BDF font", json_setting.OutputBdf});
  inputs.push_back({"FontForge template", json_setting.Data.FontForgeTemplate});
  refuse_input_as_output(json_setting.FontForgeScript, "FontForge script", inputs, StopKind::error);
  output_font_forge_script(font_name, json_setting.OutputBdf, json_setting.FontForgeScript);
  if (options.batch) batch_build(options.ttf);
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
    return stop.kind == StopKind::error ? 1 : 2;
  } catch (const std::bad_alloc&) {
    error_write("out of memory\n");
    return 2;
  } catch (const std::exception& e) {
    error_write(std::string(e.what()) + "\n");
    return 2;
  }
  return 0;
}

}  // namespace dotkiln
