#pragma once
// Line-by-line reading of a text input: lines split at line feeds, a carriage
// return right before a line feed is dropped, a last line without a line feed
// still counts. Lines of any length are read whole, and a read error throws
// a Failure naming the file, never a silent end of the input. A file of more
// than its limit is a Failure too (see read_whole_file).
#include <cstddef>
#include <string>

#include "platform/file_io.hpp"

namespace dotkiln {

class LineReader {
 public:
  // Opens `path`, which may hold at most `limit` bytes; a file that cannot
  // be opened throws a Failure.
  LineReader(const std::string& path, std::size_t limit);
  // Reads `text`, already in memory, as the file `name` would be read.
  LineReader(const std::string& name, std::string text);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Sets `line` to the next line; false at the end of the input.
  bool next(std::string& line);
  void close();

 private:
  bool fill();

  std::string path_;
  FileHandle file_;
  bool open_ = true;
  std::string buffer_;
  std::size_t start_ = 0;
  bool end_of_input_ = false;
  std::size_t limit_;
  std::size_t read_ = 0;
};

}  // namespace dotkiln
