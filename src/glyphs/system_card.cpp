#include "glyphs/system_card.hpp"

namespace dotkiln {

std::string getver(const Bytes&) { return ""; }  // TODO
void create_pattern_pce12(const Bytes&, const std::int64_t&, GlyphPattern&) {}  // TODO
void create_pattern_pce16(const Bytes&, const std::int64_t&, GlyphPattern&) {}  // TODO
std::int64_t glyph_start_offset(FontSize size) { return size == font16 ? 0x10000 : 0x30000; }
std::int64_t image_size_needed(FontSize size) { return glyph_start_offset(size) + 3418 * (size == font16 ? 32 : 18); }

}  // namespace dotkiln
