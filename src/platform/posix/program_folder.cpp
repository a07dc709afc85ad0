#include "platform/program_folder.hpp"

#include <filesystem>
#include <system_error>

namespace dotkiln {

std::string program_folder() {
  // Linux names the program's file here; other systems leave the folder unknown.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return {};
  return program.parent_path().string();
}

}  // namespace dotkiln
