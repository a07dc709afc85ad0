#pragma once
// The checks a run makes on its files before it writes anything: every
// setting the mode needs is set, and no output takes the place of an input,
// of another output, of a tile, or of something that is not a file.
#include <cstdint>
#include <vector>

#include "cmd/options.hpp"
#include "glyphs/conversion.hpp"
#include "platform/output_claims.hpp"

namespace dotkiln {

// The files of the run's mode, from the table: every row the mode needs, and
// the optional ones, with the path the configuration or the command line gives.
std::vector<RunFile> needed_files(const Conversion& conversion, const Options& options);

// Stops (with the row's stop kind) at the first needed key that is not set.
void require_settings(const Conversion& conversion);

// Stops before anything is written when an output would take the place of
// another file of the run (however spelt), of a tile or outline in the tile
// folder, or of a device, FIFO or folder; when the folder of an output it
// writes is missing; or, in batch mode, when the tile folder holds outlines
// that are no tile's. A clash is an error stop naming both paths and their keys.
// FontForge reads the template when the batch runs it: it must be a file
// that can be read now.
void check_template(const Conversion& conversion);

// Claims every output the run writes now (the tile folder among them)
// before the first write; another run that holds one is an error stop
// naming it. The claims last as long as `claims`.
void claim_outputs(const Conversion& conversion, bool batch, OutputClaims& claims);

void check_run_files(const Conversion& conversion, const std::vector<std::int32_t>& tile_codes, bool batch);

}  // namespace dotkiln
