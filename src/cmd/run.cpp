#include "cmd/run.hpp"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>

#include "cmd/card_mode.hpp"
#include "cmd/config.hpp"
#include "cmd/file_checks.hpp"
#include "cmd/installed_kit.hpp"
#include "cmd/quoted_text.hpp"
#include "pipeline/glyph_pipeline.hpp"
#include "pipeline/run_font_source.hpp"
#include "pipeline/ttf_filename.hpp"
#include "programs/batch_build.hpp"
#include "programs/fontforge_script.hpp"
#include "glyphs/ank_import.hpp"
#include "glyphs/conversion.hpp"
#include "output/glyph_output.hpp"
#include "platform/buffered_writer.hpp"
#include "platform/console.hpp"
#include "platform/file_io.hpp"
#include "platform/output_guard.hpp"
#include "platform/path_join.hpp"
#include "platform/process_start.hpp"
#include "platform/program_folder.hpp"
#include "platform/temporary_folder.hpp"
#include "platform/interrupt.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

int exit_status(StopKind kind) {
  switch (kind) {
    case StopKind::error:
      return 1;
    case StopKind::interrupted:
      return 130;  // as a shell reports a program that Ctrl-C ended
    case StopKind::fatal:
      break;
  }
  return 2;
}

// `origin` is where a value not given with -font_type came from.
std::string unknown_font_type_text(const std::string& value, const std::string& origin) {
  std::string known;
  for (std::size_t i = 0; i < font_types.size(); ++i) {
    if (i > 0) known += i + 1 == font_types.size() ? " or " : ", ";
    known += font_types[i].option_value;
  }
  return "unknown font type " + quote_text(value) + (origin.empty() ? "" : " (" + origin + ")") + ": use " + known;
}

// -font_type, or the type the configuration is made for when the option is
// not given. Both, naming different types, stop the run: a configuration
// names the BDF header, ANK font and template of its own type.
std::string chosen_font_type(const Options& options, const Configuration& config) {
  const std::string& configured = config.font_type;
  if (configured.empty()) return options.font_type;
  const std::string key = key_text(run_file_row(FileKey::configured_font_type));
  if (find_font_type(configured) == nullptr)
    fatal_stop(unknown_font_type_text(configured, key + " in " + shown_path(options.config)));
  if (!options.font_type_given) return configured;
  // An unknown -font_type gets its own stop.
  if (options.font_type != configured && find_font_type(options.font_type) != nullptr)
    fatal_stop(shown_path(options.config) + " is made for font type " + configured + " (" + key +
               "), but -font_type asks for " + options.font_type +
               ": leave -font_type out, or give a configuration made for font type " + options.font_type);
  return options.font_type;
}

// "batch"."builder" names one of the two builders; unset is the programs.
void check_builder(const Options& options, const Configuration& config) {
  const std::string& builder = config.batch.builder;
  if (builder.empty() || builder == builder_by_programs || builder == builder_dotkiln) return;
  fatal_stop(shown_path(options.config) + ": " + key_text(run_file_row(FileKey::builder)) + " is " + quote_text(builder) +
             ": use \"" + std::string(builder_by_programs) + "\" (the programs build the finished font) or \"" +
             std::string(builder_dotkiln) + "\" (dotkiln builds it itself)");
}

std::string path_of(const Conversion& conversion, FileKey key) {
  for (const RunFile& file : conversion.files) {
    if (file.row->key == key) return file.path;
  }
  return {};
}

// `inputs_read` is set once every input has been read and checked.
void run_stages(Conversion& conversion, const Options& options, bool& inputs_read) {
  conversion.verbose_mode = options.verbose;
  conversion.processors = processor_count();
  conversion.config_filename = options.config;
  conversion.files = {{&run_file_row(FileKey::config), options.config}};
  if (!options.ttf.empty() && !options.batch)
    error_write("warning: -ttf names the finished font of batch mode; without -batch no TrueType font is made\n");
  if (options.batch) console_line("batch_mode", "true");
  console_line("json_filename", options.config);
  conversion.config = load_config(options.config);
  check_builder(options, conversion.config);

  const std::string font_type = chosen_font_type(options, conversion.config);
  console_line("font_type", font_type);
  const FontTypeRow* row = find_font_type(font_type);
  if (row == nullptr) fatal_stop(unknown_font_type_text(font_type, {}));
  conversion.font = *row;
  const FontTypeRow& font = conversion.font;
  conversion.files = needed_files(conversion, options);
  require_settings(conversion);
  // The tile folder is joined with each tile's name by the text; resolved
  // once here, every check, write and program meets the same folder.
  for (RunFile& file : conversion.files) {
    if (file.row->role != FileRole::tile_folder) continue;
    file.path = resolved_folder(file.path);
    conversion.config.tile_directory = file.path;
  }

  // Every input is read and checked before the first output is touched.
  const std::string table = path_of(conversion, FileKey::shift_jis_table);
  conversion.jis_to_unicode = read_shift_jis_table(table, run_file_row(FileKey::shift_jis_table).read_limit);
  require_code_pairs(conversion.jis_to_unicode, table);
  KitFile header{path_of(conversion, font.header), {}};
  header.bytes = stop_on_failure(
      StopKind::fatal, [&] { return read_whole_file(header.name, run_file_row(font.header).read_limit); });
  std::vector<AnkGlyph> ank_glyphs = ank_glyphs_of_file(conversion, path_of(conversion, font.ank_font));

  console_line("image_filename", options.image);
  const PreparedGlyphs glyphs = prepare_glyphs(conversion, options.image, read_card_image(options.image, "-image"),
                                               std::move(ank_glyphs), header);
  for (RunFile& file : conversion.files) {
    if (file.row->key == FileKey::finished_font) file.path = ttf_filename(font, conversion.image_version, options.ttf);
  }
  if (options.batch && glyphs.codes.size() > font_glyph_limit) {
    const std::string ank_font = path_of(conversion, font.ank_font);
    fatal_stop(shown_path(ank_font) + " (" + key_text(run_file_row(font.ank_font)) + ", the ANK font) holds " +
               std::to_string(glyphs.ank_glyphs.size()) + " glyphs: with the " +
               std::to_string(glyphs.codes.size() - glyphs.ank_glyphs.size()) +
               " kanji the finished font would hold " + std::to_string(glyphs.codes.size()) +
               ", more than the " + std::to_string(font_glyph_limit) + " a font holds; give an ANK font with fewer glyphs");
  }
  if (options.batch) check_template(conversion);
  inputs_read = true;
  OutputClaims claims;
  claim_outputs(conversion, options.batch, claims);
  check_run_files(conversion, glyphs.codes, options.batch);

  // Now the outputs, in their order.
  check_interrupt(conversion.interrupts);
  const Configuration& config = conversion.config;
  const std::string& tile_directory = config.tile_directory;
  // Only a path reported missing is created. One that cannot be made (in a
  // read-only folder, as the kit's may be) is said as such, not as the first
  // tile's "path not found".
  if (path_state(tile_directory) == PathState::missing && !make_directories(tile_directory))
    error_stop("cannot make the folder " + shown_path(tile_directory) + " (" +
               key_text(run_file_row(FileKey::tile_directory)) + " in " + shown_path(conversion.config_filename) +
               "): its folder takes no new files; run dotkiln in a folder of your own, or set the key to one");
  // The BDF font takes the place of an earlier one only when it is complete.
  std::optional<BufferedWriter> bdf_writer;
  stop_on_failure(StopKind::error,
                  [&] { bdf_writer.emplace(config.output_bdf, WriteMode::replace_when_complete); });
  // A font dotkiln builds itself takes the glyphs as the BDF font holds them.
  const bool builds_in_memory = options.batch && (dotkiln_builds(config) || !config.batch.bitmap_font.empty());
  // A PCF font is made from the BDF text itself, kept as it is written: the
  // BDF path may be a device that cannot be read back.
  std::string bdf_text;
  if (options.batch && !config.batch.pcf_font.empty()) bdf_writer->copy_into(bdf_text);
  std::vector<WrittenGlyph> written_glyphs;
  GlyphOutput output{*bdf_writer, scalable_widths(font), tile_directory,
                     builds_in_memory ? &written_glyphs : nullptr};
  write_glyphs(conversion, glyphs, output);

  write_fontforge_script(conversion, glyphs.font_name, config.output_bdf, config.fontforge_script);
  if (!options.batch) {
    // The last line says what the run made, as card mode's and -batch's do.
    console_write("wrote the BDF font " + shown_path(clean_path(config.output_bdf)) + ", its tiles in " +
                  shown_path(clean_path(tile_directory)) + " and the FontForge script " +
                  shown_path(clean_path(config.fontforge_script)) + "\n");
    return;
  }
  const std::int64_t made_at = font_date(std::getenv("SOURCE_DATE_EPOCH"));
  const FontSource source =
      builds_in_memory ? run_font_source(conversion, glyphs.font_name, glyphs.bdf_header, written_glyphs, made_at)
                       : FontSource{};
  written_glyphs = {};
  build_finished_fonts(conversion, glyphs.codes, path_of(conversion, FileKey::finished_font), source, bdf_text);
}

}  // namespace

void conversion_run(const Options& options) {
  const InterruptWatch interrupts;
  Conversion conversion;
  bool inputs_read = false;
  conversion.interrupts = &interrupts;
  try {
    run_stages(conversion, options, inputs_read);
  } catch (Stop& stop) {
    const std::string in_config = " in " + shown_path(conversion.config_filename);
    std::string noted;  // the configured path whose origin the text now gives
    // A path that could not be opened or read, or a program that could not
    // be started: say where it came from. Once the inputs are read, a path
    // is no input's (the tile folder may name the image, say).
    if (stop.operation == "open" || stop.operation == "read") {
      std::vector<RunFile> candidates;
      for (const RunFile& file : conversion.files) {
        if (!inputs_read || file.row->role != FileRole::read) candidates.push_back(file);
      }
      if (const RunFile* file = file_of_path(candidates, stop.path)) {
        stop.text += " (" + path_origin(*file, conversion.config_filename) + ")";
        noted = file->path;
      }
      // A first run, with no configuration of its own yet: the kit's are ready.
      if (stop.path == options.config && options.config == Options{}.config &&
          path_state(options.config) == PathState::missing) {
        if (const std::string advice = installed_kit_advice(); !advice.empty()) stop.text += "\n" + advice;
      }
    } else if (stop.operation == "cannot start") {
      // The way that needs no program at all, for a user who has none.
      const std::string own_builder = "; or set " + key_text(run_file_row(FileKey::builder)) + " to \"" +
                                      std::string(builder_dotkiln) + "\" there, whose builder needs no program";
      const std::string advice = "install the program, or give its full path there" + own_builder;
      for (const RunFile& file : conversion.files) {
        if (file.row->role != FileRole::program) continue;
        std::string note = key_text(*file.row) + in_config;
        if (has_control_character(file.path)) note += "; " + escape_note(file.path);
        if (file.path == stop.path) {
          stop.text += " (" + note + "; " + advice + ")";
          noted = file.path;
          break;
        }
        // fontTools' own command is looked for where ttx is.
        if (file.row->key == FileKey::ttx && fonttools_beside(file.path) == stop.path) {
          stop.text += " (fontTools' own command, looked for beside " + note + "; install fontTools, or give the "
                       "full path of ttx there, with fonttools beside it" + own_builder + ")";
          noted = file.path;
          break;
        }
      }
    }
    // Any other stop about a configured path holding a control character
    // (a tile's, for the tile folder) says which it holds.
    std::vector<std::string> about = stop.shown_paths;
    if (!stop.path.empty()) about.push_back(stop.path);
    for (const RunFile& file : conversion.files) {
      if (file.row->record == "-" || !has_control_character(file.path) || file.path == noted) continue;
      const bool shown = std::any_of(about.begin(), about.end(),
                                     [&](const std::string& path) { return file_of_path({file}, path) != nullptr; });
      if (shown) stop.text += " (" + key_text(*file.row) + in_config + ": " + escape_note(file.path) + ")";
    }
    throw;
  }
}

namespace {

// What to do when dotkiln.exe is opened from Explorer without one card.
std::string explorer_words(const std::vector<std::string>& args) {
  const std::string drop = "drop one card dump (a .pce file) onto dotkiln.exe\n";
  // Opened from inside the zip, it runs alone in a temporary folder.
  if (args.empty() && is_in_temporary_folder(program_folder()))
    return "extract the whole zip first (right-click it, Extract All), then " + drop;
  return drop;
}

// Card mode: exactly one argument, no option, naming an existing file.
bool asks_for_card_mode(const std::vector<std::string>& args, const ParseResult& parsed) {
  return args.size() == 1 && parsed.outcome == ParseOutcome::error && parsed.stray_word == args[0] &&
         path_kind(args[0]) == PathKind::regular;
}

int run_until_done(const std::string& program, const std::vector<std::string>& args) {
  ParseResult parsed = parse_command_line(args);
  const bool card_mode = asks_for_card_mode(args, parsed);
  // In a window of its own, started from Explorer, anything but one card
  // (no file, a folder, two files) gets the one thing to do there. A
  // command with options (start dotkiln.exe -batch ...) is run as it is.
  const bool only_files = std::none_of(args.begin(), args.end(), [](const std::string& arg) {
    return arg.starts_with('-');
  });
  if (!card_mode && only_files && console_window_is_own()) {
    error_write(explorer_words(args));
    return exit_status(StopKind::fatal);
  }
  if (!card_mode) {
    switch (parsed.outcome) {
      case ParseOutcome::help:
        error_write(usage_summary(program));
        return 0;
      case ParseOutcome::error: {
        std::string message = parsed.message;
        // A card image given without its option.
        const std::string& word = parsed.stray_word;
        const bool image_name = word.ends_with(".pce") || word.ends_with(".bin") || word.ends_with(".PCE") ||
                                word.ends_with(".BIN");
        if (image_name && path_kind(word) == PathKind::regular) message += "; to convert it, give -image " + word;
        error_write(message + "\n" + usage_summary(program));
        return 2;
      }
      case ParseOutcome::ok:
        break;
    }
  }
  try {
    if (card_mode) {
      card_mode_run(args[0]);
    } else {
      conversion_run(parsed.options);
    }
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

}  // namespace

int run_dotkiln(const std::string& program, const std::vector<std::string>& args) {
  const int status = run_until_done(program, args);
  // A window of dotkiln's own (started from Explorer, or a card dropped on
  // it) would close before anyone read it. Not after an interrupt: whoever
  // pressed Ctrl+C wants it gone.
  if (status != exit_status(StopKind::interrupted) && console_window_is_own()) {
    try {
      console_write("Press Enter to close this window.\n");
      wait_for_enter();
    } catch (const Stop&) {
      // No one to read it.
    }
  }
  return status;
}

}  // namespace dotkiln
