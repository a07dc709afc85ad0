/*
 * Gives the file-based fuzz targets a scratch directory and helpers to fill and read files. The
 * directory is the one named in the environment when that is set, and is then left for its owner
 * to remove. Otherwise it is made once per process and an exit handler removes it.
 */
#include "fuzz_files.hpp"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/buffered_writer.hpp"
#include "platform/failure.hpp"
#include "platform/file_io.hpp"

namespace dotkiln::fuzz {

namespace {

std::string made_dir;

void remove_work_dir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, since an exception leaving an exit
  // handler would end in std::terminate.
  std::filesystem::remove_all(made_dir, ec);
}

}  // namespace

const std::string& work_dir() {
  static const std::string given = [] {
    const char* value = std::getenv(work_dir_variable);
    return std::string(value != nullptr ? value : "");
  }();
  if (!given.empty()) return given;
  if (made_dir.empty()) {
    char pattern[] = "/tmp/dotkiln-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    made_dir = pattern;
    std::atexit(remove_work_dir);
  }
  return made_dir;
}

void write_bytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  BufferedWriter out(path);
  out.write(std::string_view(reinterpret_cast<const char*>(data), size));
  out.close();
}

std::string read_bytes(const std::string& path) {
  try {
    return read_whole_file(path, std::size_t{1} << 30);
  } catch (const Failure&) {
    std::abort();
  }
}

std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    std::size_t end = lf;
    // The check against start keeps the look-back inside this line, so an empty line never reads
    // the byte before it.
    if (end > start && text[end - 1] == '\r') --end;
    lines.emplace_back(text.substr(start, end - start));
    start = lf + 1;
  }
  return lines;
}

}  // namespace dotkiln::fuzz
