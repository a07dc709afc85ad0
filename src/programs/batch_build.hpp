#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "programs/external_program.hpp"
#include "fontbuilder/font_source.hpp"
#include "glyphs/conversion.hpp"

namespace dotkiln {

// Drives the tracer, FontForge and ttx to the finished TrueType font
// `ttf_filename`, with the OS/2 average character width set to 1024 in
// between, and, when "batch"."woff2" names one, the same font as WOFF2.
// `tile_codes` are the code points of the tiles the run wrote: the
// tracer gets exactly those. A failed step is a fatal stop. The run has
// checked every setting and path the build uses before it wrote anything.
void batch_build(const Conversion& conversion, const std::vector<std::int32_t>& tile_codes,
                 const std::string& ttf_filename);

// The finished fonts of a batch run, in the order TTF, bitmap-only OpenType
// font ("batch"."otb"), WOFF2 ("batch"."woff2"), each with its "generated"
// line. With "batch"."builder" "dotkiln", dotkiln's own builder makes them
// from `source` and no program is started (the WOFF2 by the woff2 library);
// otherwise the programs make the TrueType font and its WOFF2 as
// batch_build does, and dotkiln the bitmap-only font.
void build_finished_fonts(const Conversion& conversion, const std::vector<std::int32_t>& tile_codes,
                          const std::string& ttf_filename, const FontSource& source);

// fontTools' own command, which comes with ttx: "fonttools" in ttx's folder,
// with its extension ("C:\Python\Scripts\fonttools.exe"), or on the search
// path when ttx is named without a folder.
std::string fonttools_beside(const std::string& ttx);

// The tracer calls for `tiles`: split over `processors` calls run at once,
// and further where a call would not fit on one command line.
std::vector<ProgramCall> tracer_calls(const std::string& potrace, const std::vector<std::string>& tiles,
                                      unsigned processors);

}  // namespace dotkiln
