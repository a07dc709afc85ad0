#include "programs/batch_build.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "programs/external_program.hpp"
#include "fontbuilder/font_builder.hpp"
#include "fontbuilder/pcf_file.hpp"
#include "pipeline/woff2_font.hpp"
#include "platform/buffered_writer.hpp"
#include "programs/tile_list.hpp"
#include "programs/os2_patch.hpp"
#include "platform/console.hpp"
#include "platform/file_io.hpp"
#include "platform/path_join.hpp"
#include "platform/process_start.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

std::vector<ProgramCall> tracer_calls(const std::string& potrace, const std::vector<std::string>& tiles,
                                      unsigned processors) {
  const std::vector<std::string> options = {"-s", "-z", "black", "-a", "-1"};
  std::vector<ProgramCall> calls;
  for (std::vector<std::string>& group : split_for_tracing(tiles, processors, argument_budget(potrace, options))) {
    ProgramCall call{potrace, options, nullptr};
    call.args.insert(call.args.end(), group.begin(), group.end());
    calls.push_back(std::move(call));
  }
  return calls;
}

std::string fonttools_beside(const std::string& ttx) {
  const std::string folder = ttx.substr(0, last_step_start(ttx));
  const std::string name = ttx.substr(folder.size());
  const std::size_t dot = name.rfind('.');
  return folder + "fonttools" + (dot == std::string::npos ? std::string() : name.substr(dot));
}

namespace {

[[noreturn]] void wrote_nothing(const std::string& program, const char* words, const std::string& path) {
  fatal_stop(shown_path(program) + " ended without writing " + words + " " + shown_path(path) +
             "; run it by hand to see why");
}

// Runs `program` to write `font` into a new file of this run's own beside
// its place, and puts it there when the program has succeeded, so a failed
// step leaves the font of an earlier run as it was.
void write_by_program(const InterruptWatch* interrupts, const std::string& program, const std::string& font,
                      const char* words, const std::string& suffix, const std::vector<std::string>& args_before_output,
                      const std::vector<std::string>& inputs, FailureAdvice advice = nullptr) {
  const std::string partial = stop_on_failure(StopKind::fatal, [&] { return create_file_beside(font, suffix); });
  std::vector<std::string> args = args_before_output;
  args.insert(args.end(), {"-o", partial});
  args.insert(args.end(), inputs.begin(), inputs.end());
  try {
    run_external_program(program, args, advice, interrupts);
    // Made empty by this run: a program that wrote nothing leaves it so.
    if (file_stamp(partial).size == 0) wrote_nothing(program, words, font);
    stop_on_failure(StopKind::fatal, [&] { replace_file(partial, font); });
  } catch (...) {
    remove_file(partial);
    throw;
  }
}

// Runs a program that writes `output` in its place: an earlier run's file
// there, left as it was, is never taken for this run's.
void run_for_output(const InterruptWatch* interrupts, const std::string& program, const std::vector<std::string>& args,
                    const char* words, const std::string& output) {
  const FileStamp before = file_stamp(output);
  run_external_program(program, args, nullptr, interrupts);
  const FileStamp after = file_stamp(output);
  if (!after.exists || after == before) wrote_nothing(program, words, output);
}

// fontTools compresses WOFF2 with Python's brotli module, an extra of its own:
// its complaint names the module.
std::string brotli_advice(std::string_view output) {
  if (output.find("brotli") == std::string_view::npos) return {};
  return "WOFF2 needs Python's brotli module for fontTools: apt-get install python3-brotli on Debian, "
         "pip install brotli on Windows; or leave \"batch\".\"woff2\" unset";
}

// The finished font as WOFF2, by fontTools' own command: the tables go over
// as they are (ttx merges into no other flavour, and its XML would lose
// blanks in names), so only the container differs.
void write_woff2_by_fonttools(const InterruptWatch* interrupts, const BatchSettings& batch,
                              const std::string& ttf_filename) {
  const std::string fonttools = fonttools_beside(batch.ttx);
  console_line("executing", fonttools);
  write_by_program(interrupts, fonttools, batch.woff2, "the WOFF2 web font", ".woff2", {"ttLib.woff2", "compress"},
                   {ttf_filename}, brotli_advice);
  console_line("generated", batch.woff2);
}

// The finished TrueType font by the tracer, FontForge and ttx.
void build_truetype_by_programs(const Conversion& conversion, const std::vector<std::int32_t>& tile_codes,
                                const std::string& ttf_filename) {
  const Configuration& setting = conversion.config;
  const BatchSettings& batch = setting.batch;

  // potrace takes the tile files themselves, not a pattern: exactly this
  // run's tiles, traced on every core at once.
  console_line("executing", batch.potrace);
  remove_stale_outlines(setting.tile_directory, tile_codes);
  run_external_programs(tracer_calls(batch.potrace, tile_list(setting.tile_directory, tile_codes), conversion.processors),
                        conversion.interrupts);

  console_line("executing", batch.fontforge);
  run_for_output(conversion.interrupts, batch.fontforge, {"-script", setting.fontforge_script, batch.font_version},
                 "the intermediate TrueType font", setting.work_ttf);

  console_line("executing", batch.ttx);
  run_for_output(conversion.interrupts, batch.ttx, {"-t", "OS/2", "-o", batch.os2_dump, setting.work_ttf},
                 "the OS/2 dump", batch.os2_dump);

  patch_average_width(batch.os2_dump, run_file_row(FileKey::os2_dump).read_limit, batch.patched_os2_dump,
                      conversion.verbose_mode);

  console_line("executing", batch.ttx);
  write_by_program(conversion.interrupts, batch.ttx, ttf_filename, "the finished font", ".ttf", {"-m", setting.work_ttf},
                   {batch.patched_os2_dump});
  console_line("generated", ttf_filename);
}

// A font dotkiln built, written beside its place and renamed there when
// complete, so a stop leaves an earlier run's file as it was.
void write_font(const InterruptWatch* interrupts, const std::string& path, const std::string& bytes) {
  check_interrupt(interrupts);
  stop_on_failure(StopKind::fatal, [&] {
    BufferedWriter writer(path, WriteMode::replace_when_complete);
    writer.write(bytes);
    writer.close();
  });
  console_line("generated", path);
}

void write_pcf_font(const InterruptWatch* interrupts, const std::string& path, const std::string& bdf_text) {
  std::string pcf;
  try {
    pcf = pcf_of_bdf(bdf_text);
  } catch (const std::invalid_argument& fault) {
    // The run wrote this BDF text itself: a fault here is dotkiln's own.
    fatal_stop("cannot make the PCF font " + shown_path(path) + " from the BDF font the run wrote: " + fault.what());
  }
  write_font(interrupts, path, pcf);
}

}  // namespace

void build_finished_fonts(const Conversion& conversion, const std::vector<std::int32_t>& tile_codes,
                          const std::string& ttf_filename, const FontSource& source, const std::string& bdf_text) {
  const BatchSettings& batch = conversion.config.batch;
  if (!dotkiln_builds(conversion.config)) {
    build_truetype_by_programs(conversion, tile_codes, ttf_filename);
    if (!batch.bitmap_font.empty()) write_font(conversion.interrupts, batch.bitmap_font, build_bitmap_only_font(source));
    if (!batch.woff2.empty()) write_woff2_by_fonttools(conversion.interrupts, batch, ttf_filename);
    if (!batch.pcf_font.empty()) write_pcf_font(conversion.interrupts, batch.pcf_font, bdf_text);
    return;
  }
  check_interrupt(conversion.interrupts);
  const std::string truetype = build_truetype_font(source);
  write_font(conversion.interrupts, ttf_filename, truetype);
  if (!batch.bitmap_font.empty()) write_font(conversion.interrupts, batch.bitmap_font, build_bitmap_only_font(source));
  if (!batch.woff2.empty()) write_font(conversion.interrupts, batch.woff2, woff2_font(build_web_font(source), batch.woff2));
  if (!batch.pcf_font.empty()) write_pcf_font(conversion.interrupts, batch.pcf_font, bdf_text);
}

}  // namespace dotkiln
