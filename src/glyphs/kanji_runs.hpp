#pragma once
#include <array>
#include <cstdint>

#include "glyphs/system_card.hpp"
#include "platform/buffered_writer.hpp"

namespace dotkiln {

struct KanjiRun {
  std::int32_t start_code;
  int count;
};

extern const std::array<KanjiRun, 12> kanji_runs;

void out_pce(const Bytes& b, std::int64_t& pos, std::int32_t code, int count, BufferedWriter& f);
void out_extra(BufferedWriter& writer);

}  // namespace dotkiln
