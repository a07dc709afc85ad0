#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "programs/external_program.hpp"
#include "fontbuilder/font_source.hpp"
#include "glyphs/conversion.hpp"

namespace dotkiln {

// The finished fonts of a batch run, in the order TTF, bitmap-only OpenType
// font ("batch"."otb"), WOFF2 ("batch"."woff2"), each with its "generated"
// line. With "batch"."builder" "dotkiln", dotkiln's own builder makes them
// from `source` and no program is started (the WOFF2 by the woff2 library).
// Otherwise the tracer, FontForge and ttx make the TrueType font
// `ttf_filename`, with the OS/2 average character width set to 1024 in
// between, fontTools its WOFF2, and dotkiln the bitmap-only font from
// `source` (unused without "batch"."otb"). `tile_codes` are the code points
// of the tiles the run wrote: the tracer gets exactly those. A failed step
// is a fatal stop. The run has checked every setting and path the build
// uses before it wrote anything. With "batch"."pcf" set, dotkiln also
// writes the PCF font of `bdf_text`, the BDF font the run wrote, with
// either builder.
void build_finished_fonts(const Conversion& conversion, const std::vector<std::int32_t>& tile_codes,
                          const std::string& ttf_filename, const FontSource& source, const std::string& bdf_text);

// fontTools' own command, which comes with ttx: "fonttools" in ttx's folder,
// with its extension ("C:\Python\Scripts\fonttools.exe"), or on the search
// path when ttx is named without a folder.
std::string fonttools_beside(const std::string& ttx);

// The tracer calls for `tiles`: split over `processors` calls run at once,
// and further where a call would not fit on one command line.
std::vector<ProgramCall> tracer_calls(const std::string& potrace, const std::vector<std::string>& tiles,
                                      unsigned processors);

}  // namespace dotkiln
