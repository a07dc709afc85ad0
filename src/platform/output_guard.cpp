/*
 * Throws a Stop when an output path reaches one of the input files, comparing device and inode so
 * that hard links, symbolic links and other spellings match too.
 */
#include "platform/output_guard.hpp"

#include <sys/stat.h>

namespace dotkiln {

static bool regular_file_identity(const std::string& path, struct stat& st) {
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void refuse_input_as_output(const std::string& output, const char* output_role, const std::vector<InputFile>& inputs,
                            StopKind failure_kind) {
  struct stat out {};
  // An output not there yet, or a device such as /dev/null, has no regular file to compare.
  if (!regular_file_identity(output, out)) return;
  for (const InputFile& input : inputs) {
    struct stat in {};
    if (regular_file_identity(input.path, in) && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
      throw Stop{failure_kind,
                 output + ": the " + output_role + " would overwrite the " + input.role + " " + input.path};
    }
  }
}

}  // namespace dotkiln
