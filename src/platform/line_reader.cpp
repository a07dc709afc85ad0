#include "platform/line_reader.hpp"

namespace dotkiln {

static constexpr std::size_t chunk_size = 65536;

LineReader::LineReader(const std::string& path, std::size_t limit)
    : path_(path), file_(open_input_file(path)), limit_(limit) {}

// The whole text is the buffer, and there is no file to read on.
LineReader::LineReader(const std::string& name, std::string text)
    : path_(name), file_(0), open_(false), buffer_(std::move(text)), end_of_input_(true), limit_(buffer_.size()) {}

LineReader::~LineReader() {
  if (open_) release_file(file_);
}

void LineReader::close() {
  if (open_) release_file(file_);
  open_ = false;
}

bool LineReader::fill() {
  if (end_of_input_) return false;
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  const std::size_t old_size = buffer_.size();
  buffer_.resize(old_size + chunk_size);
  std::size_t count = 0;
  try {
    count = read_some(file_, path_, buffer_.data() + old_size, chunk_size);
  } catch (...) {
    buffer_.resize(old_size);
    throw;
  }
  buffer_.resize(old_size + count);
  read_ += count;
  if (read_ > limit_) throw_too_large(path_, limit_);
  if (count == 0) end_of_input_ = true;
  return count > 0;
}

bool LineReader::next(std::string& line) {
  std::size_t scanned = 0;  // bytes after start_ already known to hold no line feed
  for (;;) {
    const std::size_t line_feed = buffer_.find('\n', start_ + scanned);
    if (line_feed != std::string::npos) {
      std::size_t end = line_feed;
      if (end > start_ && buffer_[end - 1] == '\r') --end;
      line.assign(buffer_, start_, end - start_);
      start_ = line_feed + 1;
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
