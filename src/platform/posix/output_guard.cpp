#include "platform/output_guard.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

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

bool same_file(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return false;
  struct stat first_status {};
  struct stat second_status {};
  const bool first_exists = ::stat(first.c_str(), &first_status) == 0;
  const bool second_exists = ::stat(second.c_str(), &second_status) == 0;
  if (first_exists && second_exists)
    return first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino;
  if (first_exists != second_exists) return false;
  std::error_code error;
  const std::filesystem::path first_place = std::filesystem::weakly_canonical(first, error);
  if (error) return false;
  const std::filesystem::path second_place = std::filesystem::weakly_canonical(second, error);
  return !error && first_place == second_place;
}

}  // namespace dotkiln
