#pragma once
// A 4096-byte buffered writer over one output file. A failed write, flush or
// close ends the run with a stop naming the file, so a full disk never leaves
// a silently truncated output behind.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "cmd/stop.hpp"

namespace dotkiln {

class BufferedWriter {
 public:
  static constexpr std::size_t buffer_size = 4096;

  // Takes ownership of the open descriptor `fd` of the file at `path`.
  BufferedWriter(int fd, std::string path, StopKind failure_kind = StopKind::error);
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
  void write_out(const char* data, std::size_t size);
  [[noreturn]] void fail(const char* operation, int error_number);

  int fd_;
  std::string path_;
  StopKind failure_kind_;
  std::size_t used_ = 0;
  char buffer_[buffer_size];
};

// Creates or empties `path` (mode 0644) and wraps it in a writer; a file that
// cannot be created is a stop of `failure_kind` with the error's text.
// The writer is heap-allocated because it is not movable (it holds its buffer).

std::unique_ptr<BufferedWriter> create_buffered_output(const std::string& path,
                                                       StopKind failure_kind = StopKind::error);

}  // namespace dotkiln
