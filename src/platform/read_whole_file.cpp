#include "platform/file_io.hpp"

namespace dotkiln {

std::string read_whole_file(const std::string& path) {
  const FileHandle file = open_input_file(path);
  std::string content;
  content.reserve(file_size_hint(file));
  char buffer[65536];
  try {
    while (std::size_t count = read_some(file, path, buffer, sizeof buffer)) content.append(buffer, count);
  } catch (...) {
    release_file(file);
    throw;
  }
  release_file(file);
  return content;
}

}  // namespace dotkiln
