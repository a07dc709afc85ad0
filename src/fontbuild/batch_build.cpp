#include "fontbuild/batch_build.hpp"

#include <string>
#include <vector>

#include "fontbuild/external_program.hpp"
#include "fontbuild/tile_list.hpp"
#include "fontbuild/ttx_xml_edit.hpp"
#include "platform/console.hpp"
#include "platform/file_io.hpp"
#include "platform/process_start.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

std::vector<ProgramCall> tracer_calls(const std::string& potrace, const std::vector<std::string>& tiles,
                                      unsigned processors) {
  const std::vector<std::string> options = {"-s", "-z", "black", "-a", "-1"};
  std::vector<ProgramCall> calls;
  for (std::vector<std::string>& group : split_for_tracing(tiles, processors, argument_budget(potrace, options))) {
    ProgramCall call{potrace, options};
    call.args.insert(call.args.end(), group.begin(), group.end());
    calls.push_back(std::move(call));
  }
  return calls;
}

void batch_build(const Conversion& conversion, const std::vector<std::int32_t>& tile_codes,
                 const std::string& ttf_filename) {
  const JsonSetting& setting = conversion.setting;
  const BatchSetting& batch = setting.Batch;
  for (const std::string* needed : {&setting.WorkTtf, &setting.FontForgeProject, &setting.Data.FontForgeTemplate,
                                    &batch.TtxXml, &batch.EditedTtxXml})
    require_setting(conversion, *needed, StopKind::fatal);

  // potrace takes the tile files themselves, not a pattern: exactly this
  // run's tiles, traced on every core at once.
  console_line("executing", batch.PotraceExe);
  require_setting(conversion, batch.PotraceExe, StopKind::fatal);
  remove_stale_outlines(setting.PbmDir, tile_codes);
  run_external_programs(tracer_calls(batch.PotraceExe, tile_list(setting.PbmDir, tile_codes), processor_count()));

  console_line("executing", batch.FontForgeExe);
  require_setting(conversion, batch.FontForgeExe, StopKind::fatal);
  run_external_program(batch.FontForgeExe, {"-script", setting.FontForgeScript, batch.FontVersion});

  console_line("executing", batch.TtxExe);
  require_setting(conversion, batch.TtxExe, StopKind::fatal);
  run_external_program(batch.TtxExe, {"-t", "OS/2", "-o", batch.TtxXml, setting.WorkTtf});

  with_origin(batch.TtxXml, setting_origin(conversion, batch.TtxXml), [&] {
    with_origin(batch.EditedTtxXml, setting_origin(conversion, batch.EditedTtxXml),
                [&] { edit_ttx_xml(batch.TtxXml, batch.EditedTtxXml, conversion.verbose_mode); });
  });

  // The finished font is written beside its place and put there when ttx has
  // succeeded, so a failed merge leaves the font of an earlier run as it was.
  console_line("executing", batch.TtxExe);
  const std::string partial = ttf_filename + ".partial.ttf";
  remove_file(partial);
  try {
    run_external_program(batch.TtxExe, {"-m", setting.WorkTtf, "-o", partial, batch.EditedTtxXml});
    if (path_state(partial) == PathState::missing)
      fatal_stop(batch.TtxExe + " ended without writing the finished font " + ttf_filename);
    stop_on_failure(StopKind::fatal, [&] { replace_file(partial, ttf_filename); });
  } catch (...) {
    remove_file(partial);
    throw;
  }

  console_line("generated", ttf_filename);
}

}  // namespace dotkiln
