#pragma once
// Line-by-line reading of a text input: lines split at line feeds, a carriage
// return right before a line feed is dropped, a last line without a line feed
// still counts. Lines of any length are read whole, and a read error is a
// fatal stop naming the file, never a silent end of the input.
#include <cstddef>
#include <string>

namespace dotkiln {

class LineReader {
 public:
  // Opens `path`; a file that cannot be opened is a fatal stop with the error's text.
  explicit LineReader(const std::string& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Sets `line` to the next line; false at the end of the input.
  bool next(std::string& line);
  void close();

 private:
  bool fill();

  int fd_;
  std::string path_;
  std::string buffer_;
  std::size_t start_ = 0;
  bool eof_ = false;
};

}  // namespace dotkiln
