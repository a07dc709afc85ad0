#include "platform/buffered_writer.hpp"

#include <cerrno>
#include <unistd.h>

#include "platform/file_io.hpp"

namespace dotkiln {

BufferedWriter::BufferedWriter(int fd, std::string path, StopKind failure_kind)
    : fd_(fd), path_(std::move(path)), failure_kind_(failure_kind) {}

BufferedWriter::~BufferedWriter() {
  // Reached without close() only when a stop unwinds: the stop already says
  // what went wrong, so the descriptor is just released.
  if (fd_ >= 0) ::close(fd_);
}

void BufferedWriter::write_slow(std::string_view bytes) {
  flush();
  if (bytes.size() >= buffer_size) {
    write_out(bytes.data(), bytes.size());
  } else {
    bytes.copy(buffer_, bytes.size());
    used_ = bytes.size();
  }
}

void BufferedWriter::flush() {
  if (used_ == 0) return;
  std::size_t size = used_;
  used_ = 0;
  write_out(buffer_, size);
}

void BufferedWriter::write_out(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write", errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void BufferedWriter::close() {
  flush();
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail("close", errno);
}

void BufferedWriter::fail(const char* operation, int error_number) {
  throw Stop{failure_kind_, file_error_text(operation, path_, error_number)};
}

std::unique_ptr<BufferedWriter> create_buffered_output(const std::string& path, StopKind failure_kind) {
  std::string error;
  int fd = create_output_file(path, error);
  if (fd < 0) throw Stop{failure_kind, error};
  return std::make_unique<BufferedWriter>(fd, path, failure_kind);
}

}  // namespace dotkiln
