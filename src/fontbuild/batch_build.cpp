#include "fontbuild/batch_build.hpp"

#include <string>
#include <vector>

#include "fontbuild/external_program.hpp"
#include "fontbuild/tile_list.hpp"
#include "fontbuild/ttf_filename.hpp"
#include "fontbuild/ttx_xml_edit.hpp"
#include "platform/console.hpp"
#include "platform/path_join.hpp"
#include "platform/process_start.hpp"

namespace dotkiln {

// potrace takes the tile files themselves, not a pattern; when the list is
// too long for one command line it is traced in several calls.
static void trace_tiles(const std::string& potrace, const std::string& tile_directory) {
  const std::vector<std::string> options = {"-s", "-z", "black", "-a", "-1"};
  const std::vector<std::string> tiles = tile_list(path_join(tile_directory, "*.pbm"));
  for (const std::vector<std::string>& group : split_by_budget(tiles, argument_budget(potrace, options))) {
    std::vector<std::string> args = options;
    args.insert(args.end(), group.begin(), group.end());
    run_external_program(potrace, args);
  }
}

void batch_build(const Conversion& conversion, const std::string& ttf_option) {
  const JsonSetting& setting = conversion.setting;
  const BatchSetting& batch = setting.Batch;

  console_line("executing", batch.PotraceExe);
  trace_tiles(batch.PotraceExe, setting.PbmDir);

  console_line("executing", batch.FontForgeExe);
  run_external_program(batch.FontForgeExe, {"-script", setting.FontForgeScript, batch.FontVersion});

  console_line("executing", batch.TtxExe);
  run_external_program(batch.TtxExe, {"-t", "OS/2", "-o", batch.TtxXml, setting.WorkTtf});

  edit_ttx_xml(batch.TtxXml, batch.EditedTtxXml, conversion.verbose_mode);
  const std::string output = ttf_filename(conversion.font, conversion.image_version, ttf_option);

  console_line("executing", batch.TtxExe);
  run_external_program(batch.TtxExe, {"-m", setting.WorkTtf, "-o", output, batch.EditedTtxXml});

  console_line("generated", output);
}

}  // namespace dotkiln
