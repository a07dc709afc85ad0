#include "platform/buffered_writer.hpp"

namespace dotkiln {

BufferedWriter::BufferedWriter(std::string path) : path_(std::move(path)), file_(create_output_file(path_)) {}

BufferedWriter::~BufferedWriter() {
  // Reached without close() only when a stop unwinds: the stop already says
  // what went wrong, so the file is just released.
  if (open_) release_file(file_);
}

void BufferedWriter::write_slow(std::string_view bytes) {
  flush();
  if (bytes.size() >= buffer_size) {
    write_all(file_, path_, bytes.data(), bytes.size());
  } else {
    bytes.copy(buffer_, bytes.size());
    used_ = bytes.size();
  }
}

void BufferedWriter::flush() {
  if (used_ == 0) return;
  const std::size_t size = used_;
  used_ = 0;
  write_all(file_, path_, buffer_, size);
}

void BufferedWriter::close() {
  flush();
  open_ = false;
  close_file(file_, path_);
}

}  // namespace dotkiln
