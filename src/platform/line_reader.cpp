#include "platform/line_reader.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "cmd/stop.hpp"
#include "platform/file_io.hpp"

namespace dotkiln {

LineReader::LineReader(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) fatal_stop(file_error_text("open", path, errno));
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

void LineReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool LineReader::fill() {
  if (eof_) return false;
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  std::size_t old_size = buffer_.size();
  buffer_.resize(old_size + 65536);
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.data() + old_size, 65536);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fatal_stop(file_error_text("read", path_, errno));
    buffer_.resize(old_size + static_cast<std::size_t>(n));
    if (n == 0) eof_ = true;
    return n > 0;
  }
}

bool LineReader::next(std::string& line) {
  std::size_t scanned = 0;  // bytes after start_ already known to hold no line feed
  for (;;) {
    std::size_t lf = buffer_.find('\n', start_ + scanned);
    if (lf != std::string::npos) {
      std::size_t end = lf;
      if (end > start_ && buffer_[end - 1] == '\r') --end;
      line.assign(buffer_, start_, end - start_);
      start_ = lf + 1;
      return true;
    }
    scanned = buffer_.size() - start_;
    if (!fill()) {
      if (start_ >= buffer_.size()) return false;
      // The last line has no line feed; it counts all the same.
      line.assign(buffer_, start_, std::string::npos);
      start_ = buffer_.size();
      return true;
    }
  }
}

}  // namespace dotkiln
