#include "platform/output_guard.hpp"

#include <sys/stat.h>

namespace dotkiln {

static bool regular_file_identity(const std::string& path, struct stat& status) {
  return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> input_as_output_clash(const std::string& output, const char* output_role,
                                                 const std::vector<InputFile>& inputs) {
  struct stat output_status {};
  if (!regular_file_identity(output, output_status)) return std::nullopt;
  for (const InputFile& input : inputs) {
    struct stat input_status {};
    if (regular_file_identity(input.path, input_status) && input_status.st_dev == output_status.st_dev &&
        input_status.st_ino == output_status.st_ino) {
      return output + ": the " + output_role + " would overwrite the " + input.role + " " + input.path;
    }
  }
  return std::nullopt;
}

}  // namespace dotkiln
