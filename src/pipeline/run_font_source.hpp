#pragma once
// The record dotkiln's own builder takes, filled from one run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fontbuilder/font_source.hpp"
#include "glyphs/conversion.hpp"
#include "output/glyph_output.hpp"

namespace dotkiln {

// When a font without SOURCE_DATE_EPOCH was made: 2024-01-01 00:00:00 UTC,
// fixed so that two runs give the same bytes.
inline constexpr std::int64_t fixed_font_date = 1704067200;

// The date of SOURCE_DATE_EPOCH's value (decimal seconds since 1970, as
// reproducible builds set it); the fixed date when there is none or it is
// no such number.
std::int64_t font_date(const char* source_date_epoch);

// The run's font: the names the FontForge script gives it (`full_name` as
// there), "batch"."fontVersion", the strike's size from the font type, the
// line box from the BDF header's FONT_ASCENT and FONT_DESCENT (the glyph
// cell when the header lacks them) and the glyphs as the BDF font holds them.
FontSource run_font_source(const Conversion& conversion, const std::string& full_name, std::string_view bdf_header,
                           const std::vector<WrittenGlyph>& glyphs, std::int64_t made_at);

}  // namespace dotkiln
