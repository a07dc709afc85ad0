#include "fontbuild/batch_build.hpp"

#include <string>
#include <vector>

#include "fontbuild/external_program.hpp"
#include "fontbuild/tile_list.hpp"
#include "fontbuild/os2_patch.hpp"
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
  const Configuration& setting = conversion.config;
  const BatchSettings& batch = setting.batch;

  // potrace takes the tile files themselves, not a pattern: exactly this
  // run's tiles, traced on every core at once.
  console_line("executing", batch.potrace);
  remove_stale_outlines(setting.tile_directory, tile_codes);
  run_external_programs(tracer_calls(batch.potrace, tile_list(setting.tile_directory, tile_codes), processor_count()));

  console_line("executing", batch.fontforge);
  run_external_program(batch.fontforge, {"-script", setting.fontforge_script, batch.font_version});

  console_line("executing", batch.ttx);
  run_external_program(batch.ttx, {"-t", "OS/2", "-o", batch.os2_dump, setting.work_ttf});

  patch_average_width(batch.os2_dump, run_file_row(FileKey::os2_dump).read_limit, batch.patched_os2_dump,
                      conversion.verbose_mode);

  // The finished font is written beside its place and put there when ttx has
  // succeeded, so a failed merge leaves the font of an earlier run as it was.
  console_line("executing", batch.ttx);
  const std::string partial = ttf_filename + ".partial.ttf";
  remove_file(partial);
  try {
    run_external_program(batch.ttx, {"-m", setting.work_ttf, "-o", partial, batch.patched_os2_dump});
    if (path_state(partial) == PathState::missing)
      fatal_stop(batch.ttx + " ended without writing the finished font " + ttf_filename);
    stop_on_failure(StopKind::fatal, [&] { replace_file(partial, ttf_filename); });
  } catch (...) {
    remove_file(partial);
    throw;
  }

  console_line("generated", ttf_filename);
}

}  // namespace dotkiln
