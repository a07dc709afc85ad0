/*
 * Takes the tile images to a finished font by running potrace, FontForge and ttx one after
 * another. Each run_program call waits and stops on failure, so a step starts only after the one
 * before has ended well. Files carry the data: the OS/2 table is dumped from the work font, edited
 * as XML and merged back.
 */
#include "build/batch_build.hpp"

#include <string>
#include <vector>

#include "build/process_start.hpp"
#include "build/tile_list.hpp"
#include "build/ttf_filename.hpp"
#include "build/ttx_xml_edit.hpp"
#include "cmd/console.hpp"
#include "cmd/run_params.hpp"
#include "platform/path_join.hpp"

namespace dotkiln {

// potrace takes the tile files themselves, not a pattern; when the list is
// too long for one command line it is traced in several calls.
static void trace_tiles(const std::string& potrace) {
  const std::vector<std::string> options = {"-s", "-z", "black", "-a", "-1"};
  const std::vector<std::string> tiles = tile_list(path_join(pbm_dir, "*.pbm"));
  // With no tiles the list holds the pattern itself, so potrace still runs once.
  for (const std::vector<std::string>& group : split_by_budget(tiles, argument_budget(potrace, options))) {
    std::vector<std::string> args = options;
    args.insert(args.end(), group.begin(), group.end());
    run_program(potrace, args);
  }
}

void batch_build(const std::string& ttf_option) {
  const BatchSetting& batch = json_setting.Batch;

  console_line("executing", batch.PotraceExe);
  trace_tiles(batch.PotraceExe);

  console_line("executing", batch.FontForgeExe);
  run_program(batch.FontForgeExe, {"-script", json_setting.FontForgeScript, batch.FontVersion});

  console_line("executing", batch.TtxExe);
  run_program(batch.TtxExe, {"-t", "OS/2", "-o", batch.TtxXml, json_setting.WorkTtf});

  edit_ttx_xml(batch.TtxXml, batch.EditedTtxXml);
  const std::string output = ttf_filename(ttf_option);

  console_line("executing", batch.TtxExe);
  // -m names the font that supplies the tables the XML lacks.
  run_program(batch.TtxExe, {"-m", json_setting.WorkTtf, "-o", output, batch.EditedTtxXml});

  console_line("generated", output);
}

}  // namespace dotkiln
