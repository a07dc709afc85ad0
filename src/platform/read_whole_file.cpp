/*
 * Reads a file into a string in pieces of at most 64 KiB, refuses one that holds more than the
 * caller's limit, and gives the handle back on success and failure alike.
 */
#include "platform/file_io.hpp"

#include "platform/failure.hpp"

namespace dotkiln {

std::string size_limit_text(std::size_t limit) {
  std::string text = std::to_string(limit) + " bytes";
  // Only whole multiples get the short form: 2097152 adds (2 MiB), while 1536 stays plain bytes.
  if (limit >= (1u << 20) && limit % (1u << 20) == 0) text += " (" + std::to_string(limit >> 20) + " MiB)";
  else if (limit >= 1024 && limit % 1024 == 0) text += " (" + std::to_string(limit >> 10) + " KiB)";
  return text;
}

void throw_too_large(const std::string& path, std::size_t limit, std::size_t size) {
  Failure failure{"read", path, "the file holds more than " + size_limit_text(limit) + ", more than such a file can be"};
  failure.too_large = true;
  failure.size = size;
  throw failure;
}

std::string read_whole_file(const std::string& path, std::size_t limit) {
  const FileHandle file = open_input_file(path);
  std::string content;
  char buffer[65536];
  try {
    const std::size_t hint = file_size_hint(file);
    if (hint > limit) throw_too_large(path, limit, hint);
    content.reserve(hint);
    while (std::size_t count = read_some(file, path, buffer, sizeof buffer)) {
      content.append(buffer, count);
      // The hint may be 0 or out of date, so the bytes really read are counted too.
      if (content.size() > limit) throw_too_large(path, limit);
    }
  } catch (...) {
    release_file(file);
    throw;
  }
  release_file(file);
  return content;
}

}  // namespace dotkiln
