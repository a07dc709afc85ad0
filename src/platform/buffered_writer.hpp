#pragma once
// A 4096-byte buffered writer over one output file. A failed create, write,
// flush or close throws a Failure naming the file, so a full disk never
// leaves a silently truncated output behind.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_io.hpp"

namespace dotkiln {

class BufferedWriter {
 public:
  static constexpr std::size_t buffer_size = 4096;

  // Creates or empties `path` (mode 0644).
  explicit BufferedWriter(std::string path);
  ~BufferedWriter();
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;

  void write(std::string_view bytes) {
    if (bytes.size() <= buffer_size - used_) {
      bytes.copy(buffer_ + used_, bytes.size());
      used_ += bytes.size();
    } else {
      write_slow(bytes);
    }
  }
  void put(char byte) {
    if (used_ == buffer_size) flush();
    buffer_[used_++] = byte;
  }

  void flush();
  // Flushes and closes the file; the writer must not be used afterwards.
  void close();

  const std::string& path() const { return path_; }

 private:
  void write_slow(std::string_view bytes);

  std::string path_;
  FileHandle file_;
  bool open_ = true;
  std::size_t used_ = 0;
  char buffer_[buffer_size];
};

}  // namespace dotkiln
