// dotkiln's own font builder on a full 16-dot font: 3419 glyphs (the kanji,
// kana and symbols of a card plus the ANK), traced and written as TrueType.
//   font_build_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdint>

#include "fontbuilder/font_builder.hpp"

using namespace dotkiln;

namespace {

// Stroke-like patterns that differ from glyph to glyph: a few horizontal and
// vertical strokes placed by a fixed pseudo-random sequence.
FontSource full_16_dot_source() {
  FontSource source;
  source.family_name = "Bench";
  source.full_name = "Bench Regular";
  source.postscript_name = "Bench-Regular";
  source.version = "1.0";
  source.pixel_size = 16;
  source.ascent = 14;
  source.descent = 2;
  std::uint32_t state = 12345;
  const auto next = [&state](std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % below);
  };
  for (int index = 0; index < 3419; ++index) {
    const bool half = index < 158;
    const int width = half ? 8 : 16;
    GlyphPattern pattern = make_pattern(16, width);
    for (int stroke = 0; stroke < 8; ++stroke) {
      const int at = next(16);
      const int from = next(static_cast<std::uint32_t>(width));
      const int to = from + next(static_cast<std::uint32_t>(width - from));
      for (int along = from; along <= to && along < 16; ++along) {
        if (stroke % 2 == 0 && at < width) pattern[static_cast<std::size_t>(along)][static_cast<std::size_t>(at)] = 1;
        if (stroke % 2 == 1 && along < width) pattern[static_cast<std::size_t>(at)][static_cast<std::size_t>(along)] = 1;
      }
    }
    const std::int32_t code = half ? 0x20 + index : 0x4E00 + index;
    source.glyphs.push_back({code, width, 0, -2, std::move(pattern)});
  }
  return source;
}

void TrueTypeFontOf3419Glyphs(benchmark::State& state) {
  const FontSource source = full_16_dot_source();
  for (auto _ : state) benchmark::DoNotOptimize(build_truetype_font(source));
}
BENCHMARK(TrueTypeFontOf3419Glyphs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
