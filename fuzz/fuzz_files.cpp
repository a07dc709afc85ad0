#include "fuzz_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dotkiln::fuzz {

namespace {

std::string made_dir;

void remove_work_dir() {
  std::error_code ec;
  std::filesystem::remove_all(made_dir, ec);
}

}  // namespace

const std::string& work_dir() {
  if (made_dir.empty()) {
    char pattern[] = "/tmp/dotkiln-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    made_dir = pattern;
    std::atexit(remove_work_dir);
  }
  return made_dir;
}

void write_bytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  ::close(fd);
}

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    std::size_t end = lf;
    if (end > start && text[end - 1] == '\r') --end;
    lines.push_back(text.substr(start, end - start));
    start = lf + 1;
  }
  return lines;
}

}  // namespace dotkiln::fuzz
