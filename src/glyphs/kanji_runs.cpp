#include "glyphs/kanji_runs.hpp"

namespace dotkiln {

const std::array<KanjiRun, 12> kanji_runs = {{
    {0x2121, 94}, {0x2221, 14}, {0x2330, 10}, {0x2341, 26}, {0x2361, 26}, {0x2421, 83},
    {0x2521, 86}, {0x2621, 24}, {0x2641, 24}, {0x2721, 33}, {0x2751, 33}, {0x3021, 2965},
}};

void out_pce(const Bytes&, std::int64_t&, std::int32_t, int, BufferedWriter&) {}  // TODO
void out_extra(BufferedWriter&) {}  // TODO

}  // namespace dotkiln
