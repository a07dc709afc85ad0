// The tracing step of a batch run on the sample: the tracer over every tile
// in one call, against the same tiles split over one call per processor run
// at once. Prints the ratio parallel / one call at the end.
//   trace_bench SAMPLE_DIR [benchmark options]
// SAMPLE_DIR is what tools/checks/make_sample.py writes; potrace must be on PATH.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cmd/options.hpp"
#include "cmd/run.hpp"
#include "programs/batch_build.hpp"
#include "programs/external_program.hpp"
#include "platform/process_start.hpp"
#include "platform/stop.hpp"

namespace fs = std::filesystem;
using namespace dotkiln;

namespace {

struct Sample {
  fs::path work;
  std::vector<std::string> tiles;
};

// Runs dotkiln (without -batch) on the sample's 16-dot configuration in a
// work folder of its own, and lists the tiles it wrote.
Sample make_tiles(const fs::path& sample) {
  Sample made;
  std::string pattern = (fs::temp_directory_path() / "dotkiln-trace-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  made.work = pattern;
  Options options;
  options.font_type = "16";
  options.image = (sample / "system_card.pce").string();
  options.config = (made.work / "dotkiln.json").string();
  std::ifstream config_in(sample / "dotkiln16.json");
  std::string config((std::istreambuf_iterator<char>(config_in)), std::istreambuf_iterator<char>());
  // The sample's relative input paths, taken from the sample folder.
  // Quoted by appending: GCC 12 at -O3 warns (-Wrestrict) on "\"" + key + "\"", a known false alarm.
  const auto quoted = [](const std::string& text) {
    std::string result(1, '"');
    result.append(text).push_back('"');
    return result;
  };
  for (const char* key : {"cp932.txt", "header16.bdf", "ank8x16.bdf", "template16.sfd"}) {
    const std::string name = quoted(key);
    if (const std::size_t at = config.find(name); at != std::string::npos)
      config.replace(at, name.size(), quoted((sample / key).string()));
  }
  std::ofstream(options.config) << config;
  const fs::path old = fs::current_path();
  fs::current_path(made.work);
  {
    const int saved = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    conversion_run(options);
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(null);
    ::close(saved);
  }
  fs::current_path(old);
  for (const auto& entry : fs::recursive_directory_iterator(made.work)) {
    if (entry.path().extension() == ".pbm") made.tiles.push_back(entry.path().string());
  }
  std::sort(made.tiles.begin(), made.tiles.end());
  return made;
}

std::map<unsigned, double> seconds_per_run;

void BM_Trace(benchmark::State& state, const Sample* sample, bool parallel) {
  const unsigned calls = parallel ? processor_count() : 1;
  for (auto _ : state) run_external_programs(tracer_calls("potrace", sample->tiles, calls));
  state.counters["calls"] = calls;
  state.counters["tiles"] = static_cast<double>(sample->tiles.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: trace_bench SAMPLE_DIR [benchmark options]\n");
    return 2;
  }
  Sample sample;
  try {
    sample = make_tiles(fs::absolute(argv[1]));
  } catch (const Stop& stop) {
    std::fprintf(stderr, "%s\n", stop.text.c_str());
    return 2;
  }
  benchmark::RegisterBenchmark("BM_Trace/one_call", BM_Trace, &sample, false)
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
  benchmark::RegisterBenchmark("BM_Trace/one_call_per_processor", BM_Trace, &sample, true)
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
  argv[1] = argv[0];
  --argc;
  ++argv;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // The ratio needs both times: a reporter that keeps them as they come.
  class RatioReporter : public benchmark::ConsoleReporter {
   public:
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const Run& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
      ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto one = reporter.seconds.find("BM_Trace/one_call/iterations:3/real_time");
  const auto many = reporter.seconds.find("BM_Trace/one_call_per_processor/iterations:3/real_time");
  if (one != reporter.seconds.end() && many != reporter.seconds.end())
    std::printf("%zu tiles: one call %.0f ms, %u calls at once %.0f ms, ratio %.2f\n", sample.tiles.size(),
                one->second, processor_count(), many->second, many->second / one->second);
  fs::remove_all(sample.work);
  return 0;
}
