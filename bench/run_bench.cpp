// Whole runs over a full-size synthetic System Card image, one per font type,
// each next to its floor: creating the same files with the same sizes in the
// same kind of directory. The ratio run time / floor time is printed at the
// end. Also micro-benchmarks of glyph decoding and record formatting.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cmd/options.hpp"
#include "cmd/run.hpp"
#include "glyphs/kanji_runs.hpp"
#include "glyphs/system_card.hpp"
#include "mapping/code_maps.hpp"
#include "output/bdf_writer.hpp"
#include "output/pbm_writer.hpp"
#include "platform/buffered_writer.hpp"

namespace fs = std::filesystem;
using namespace dotkiln;

namespace {

// A small deterministic generator, so every run sees the same glyphs.
std::uint32_t next_random(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

std::string hex4(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The inputs of one run in `dir`: image with random ink, a table covering
// every code of the runs, headers, an ANK font of 95 glyphs, the configuration.
void write_inputs(const fs::path& dir, const FontTypeRow& type) {
  std::string image(static_cast<std::size_t>(image_size_needed(type)), '\0');
  std::uint32_t seed = 12345;
  for (std::size_t i = static_cast<std::size_t>(type.glyph_start_offset); i < image.size(); ++i) {
    image[i] = static_cast<char>(next_random(seed) & 0xFF);
  }
  write_text(dir / "card.pce", image);

  std::string table = "#\tShift_JIS\tUnicode\n";
  std::uint32_t code_point = 0x4E00;
  for (const KanjiRun& run : kanji_runs) {
    std::int32_t code = run.start_code;
    for (int n = 0; n < run.count; ++n, code = next_jis_code(code)) {
      const auto row = static_cast<std::uint32_t>(code >> 8), cell = static_cast<std::uint32_t>(code & 0xFF);
      const std::uint32_t lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
      const std::uint32_t trail = (row & 1) ? cell + (cell >= 0x60 ? 0x20 : 0x1F) : cell + 0x7E;
      table += "0x" + hex4(lead * 256 + trail) + "\t0x" + hex4(code_point++) + "\t# glyph\n";
    }
  }
  table += "0x99C2\t0x5F0C\n";
  write_text(dir / "cp932.txt", table);

  const std::string header = "STARTFONT 2.1\nFONT -bench\nCHARS 3514\n";
  write_text(dir / "header.bdf", header);

  std::string ank = "STARTFONT 2.1\nCHARS 95\n";
  const bool unicode_ank = type.ank_encoding == AnkEncoding::full_width;
  for (std::uint32_t ascii = 0x20; ascii <= 0x7E; ++ascii) {
    std::uint32_t encoding = ascii;
    if (unicode_ank) encoding = ascii == 0x20 ? 0x3000 : ascii == 0x22 ? 0x201D : ascii == 0x27 ? 0x2019 : 0xFF01 + ascii - 0x21;
    ank += "STARTCHAR c" + std::to_string(ascii) + "\nENCODING " + std::to_string(encoding) + "\nBBX " +
           std::to_string(type.ank_width) + " " + std::to_string(type.ank_height) + " 0 -2\nBITMAP\n";
    for (int row = 0; row < type.ank_height; ++row) ank += hex4(next_random(seed) & 0xFC).substr(2) + "\n";
    ank += "ENDCHAR\n";
  }
  write_text(dir / "ank.bdf", ank + "ENDFONT\n");

  const std::string d = dir.string() + "/";
  write_text(dir / "dotkiln.json", "{\"outputBdf\": \"" + d + "out.bdf\", \"fontForgeScript\": \"" + d +
                                       "font.pe\", \"pbmDir\": \"" + d + "tiles\", \"data\": {\"cp932Table\": \"" + d +
                                       "cp932.txt\", \"bdfHeader12\": \"" + d + "header.bdf\", \"bdfHeader16\": \"" +
                                       d + "header.bdf\", \"bdfFont6x12\": \"" + d + "ank.bdf\", \"bdfFont8x16\": \"" +
                                       d + "ank.bdf\", \"bdfFont8x12\": \"" + d + "ank.bdf\"}}");
}

// Standard output goes to the null device while a run prints its lines.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = ::dup(1);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
  }

 private:
  int saved_;
};

void remove_outputs(const fs::path& dir) {
  fs::remove_all(dir / "tiles");
  fs::remove(dir / "out.bdf");
  fs::remove(dir / "font.pe");
}

struct OutputFile {
  fs::path relative;
  std::size_t size;
};

// The files that one run leaves, found by running it once.
std::vector<OutputFile> outputs_of_run(const fs::path& dir) {
  std::vector<OutputFile> files;
  for (const char* name : {"out.bdf", "font.pe"}) files.push_back({name, fs::file_size(dir / name)});
  for (const auto& entry : fs::directory_iterator(dir / "tiles")) {
    files.push_back({fs::path("tiles") / entry.path().filename(), entry.file_size()});
  }
  return files;
}

fs::path make_temp_dir(const std::string& name) {
  std::string pattern = (fs::temp_directory_path() / ("dotkiln-bench-" + name + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

struct TypeDirs {
  fs::path run_dir, floor_dir;
  std::vector<OutputFile> files;
};

TypeDirs& dirs_for(const FontTypeRow& type) {
  static std::map<std::string, TypeDirs> all;
  TypeDirs& dirs = all[std::string(type.option_value)];
  if (dirs.run_dir.empty()) {
    dirs.run_dir = make_temp_dir(std::string(type.option_value));
    dirs.floor_dir = make_temp_dir(std::string(type.option_value) + "-floor");
    write_inputs(dirs.run_dir, type);
  }
  return dirs;
}

// Mean run and floor seconds per font type, for the summary.
std::map<std::string, std::pair<double, double>> ratios;

Options options_for(const FontTypeRow& type, const fs::path& dir) {
  Options options;
  options.font_type = type.option_value;
  options.image = (dir / "card.pce").string();
  options.config = (dir / "dotkiln.json").string();
  return options;
}

// Creates the files of one run with the same sizes, in one write each: the
// least any program writing these outputs has to do.
void create_floor_files(const fs::path& dir, const std::vector<OutputFile>& files, const std::string& bytes) {
  fs::create_directories(dir / "tiles");
  for (const OutputFile& file : files) {
    const int descriptor = ::open((dir / file.relative).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0 || ::write(descriptor, bytes.data(), file.size) != static_cast<ssize_t>(file.size) ||
        ::close(descriptor) != 0)
      std::abort();
  }
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The run and its floor take turns in every iteration, each into a fresh
// directory (removing the last outputs is not timed), so both see the same
// machine load. The benchmark's time is the run's; the floor and the ratio
// are counters.
void BM_WholeRun(benchmark::State& state, const FontTypeRow& type) {
  TypeDirs& dirs = dirs_for(type);
  const Options options = options_for(type, dirs.run_dir);
  if (dirs.files.empty()) {
    QuietStdout quiet;
    remove_outputs(dirs.run_dir);
    conversion_run(options);
    dirs.files = outputs_of_run(dirs.run_dir);
  }
  std::size_t largest = 0;
  for (const OutputFile& file : dirs.files) largest = std::max(largest, file.size);
  const std::string bytes(largest, '1');
  double run_seconds = 0;
  double floor_seconds = 0;
  for (auto _ : state) {
    remove_outputs(dirs.run_dir);
    remove_outputs(dirs.floor_dir);
    auto start = std::chrono::steady_clock::now();
    {
      QuietStdout quiet;
      conversion_run(options);
    }
    const double run = seconds_since(start);
    start = std::chrono::steady_clock::now();
    create_floor_files(dirs.floor_dir, dirs.files, bytes);
    const double floor = seconds_since(start);
    state.SetIterationTime(run);
    run_seconds += run;
    floor_seconds += floor;
  }
  state.counters["files"] = static_cast<double>(dirs.files.size());
  state.counters["floor_ms"] = benchmark::Counter(floor_seconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = run_seconds / floor_seconds;
  ratios[std::string(type.option_value)] = {run_seconds / static_cast<double>(state.iterations()),
                         floor_seconds / static_cast<double>(state.iterations())};
}

void BM_DecodePce12(benchmark::State& state) {
  std::string image(18 * 3418, '\0');
  std::uint32_t seed = 7;
  for (char& byte : image) byte = static_cast<char>(next_random(seed));
  GlyphPattern pattern = make_pattern(12, 12);
  for (auto _ : state) {
    for (std::int64_t position = 0; position < static_cast<std::int64_t>(image.size()); position += 18) {
      decode_record_12(image, position, pattern);
      benchmark::DoNotOptimize(pattern[11][11]);
    }
  }
  state.SetItemsProcessed(state.iterations() * 3418);
}

void BM_DecodePce16(benchmark::State& state) {
  std::string image(32 * 3418, '\0');
  std::uint32_t seed = 7;
  for (char& byte : image) byte = static_cast<char>(next_random(seed));
  GlyphPattern pattern = make_pattern(16, 16);
  for (auto _ : state) {
    for (std::int64_t position = 0; position < static_cast<std::int64_t>(image.size()); position += 32) {
      decode_record_16(image, position, pattern);
      benchmark::DoNotOptimize(pattern[15][15]);
    }
  }
  state.SetItemsProcessed(state.iterations() * 3418);
}

// Formatting BDF records into the writer; the bytes go to the null device.
void BM_OutBdfRecords(benchmark::State& state) {
  const FontTypeRow& font = font_type_row(static_cast<FontType>(state.range(0)));
  GlyphPattern pattern = make_pattern(font.kanji_dots, font.kanji_dots);
  std::uint32_t seed = 3;
  for (auto& row : pattern)
    for (auto& cell : row) cell = next_random(seed) & 1;
  BufferedWriter writer("/dev/null");
  std::int32_t code = 0x4E00;
  for (auto _ : state) {
    for (int i = 0; i < 3418; ++i) write_bdf_glyph(scalable_widths(font), code + i, pattern, writer);
  }
  writer.close();
  state.SetItemsProcessed(state.iterations() * 3418);
}

}  // namespace

int main(int argc, char** argv) {
  for (const FontTypeRow& type : font_types) {
    benchmark::RegisterBenchmark((std::string("BM_WholeRun/") + std::string(type.option_value)).c_str(), BM_WholeRun, type)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(2.0);
  }
  benchmark::RegisterBenchmark("BM_DecodePce12", BM_DecodePce12);
  benchmark::RegisterBenchmark("BM_DecodePce16", BM_DecodePce16);
  benchmark::RegisterBenchmark("BM_OutBdfRecords", BM_OutBdfRecords)->Arg(static_cast<int>(FontType::font12))->Arg(static_cast<int>(FontType::font16));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  for (const FontTypeRow& type : font_types) {
    auto found = ratios.find(std::string(type.option_value));
    if (found == ratios.end()) continue;
    auto [run, floor] = found->second;
    std::printf("font type %-5s run %8.2f ms  floor %8.2f ms  ratio %.2fx\n", std::string(type.option_value).c_str(), run * 1000, floor * 1000,
                run / floor);
  }
  for (const FontTypeRow& type : font_types) {
    TypeDirs& dirs = dirs_for(type);
    fs::remove_all(dirs.run_dir);
    fs::remove_all(dirs.floor_dir);
  }
  return 0;
}
