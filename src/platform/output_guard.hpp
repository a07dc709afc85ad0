#pragma once
// Guards an output against naming a file the run reads: emptying it would
// destroy the input, often before it has been read at all.
#include <optional>
#include <string>
#include <vector>

namespace dotkiln {

struct InputFile {
  const char* role;  // what the run reads it as, for the message
  std::string path;
};

// When `output` is the same regular file as one of `inputs`, however the two
// paths are spelt (links included), the text that says so, naming both; the
// caller decides how the run stops. Paths that do not exist yet, and devices
// such as /dev/null, never clash.
std::optional<std::string> input_as_output_clash(const std::string& output, const char* output_role,
                                                 const std::vector<InputFile>& inputs);

// Whether two paths name the same file: one existing regular file however
// they are spelt, or, when one does not exist yet, the same place once what
// exists of each is resolved.
bool same_file(const std::string& first, const std::string& second);

}  // namespace dotkiln
