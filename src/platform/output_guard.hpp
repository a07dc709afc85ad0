#pragma once
// Guards an output against naming a file the run reads: emptying it would
// destroy the input, often before it has been read at all.
#include <string>
#include <vector>

#include "cmd/stop.hpp"

namespace dotkiln {

struct InputFile {
  const char* role;  // what the run reads it as, for the message
  std::string path;
};

// Stops with `failure_kind` when `output` is the same regular file as one of
// `inputs`, however the two paths are spelt (links included). Paths that do
// not exist yet, and devices such as /dev/null, never clash.
void refuse_input_as_output(const std::string& output, const char* output_role, const std::vector<InputFile>& inputs,
                            StopKind failure_kind);

}  // namespace dotkiln
