#include "platform/buffered_writer.hpp"

#include "platform/failure.hpp"

namespace dotkiln {

BufferedWriter::BufferedWriter(std::string path, WriteMode mode)
    : path_(std::move(path)),
      replacement_(mode == WriteMode::replace_when_complete ? begin_replacement(path_) : Replacement{}),
      file_(replacement_.path.empty() ? create_output_file(path_) : replacement_.file) {}

BufferedWriter::BufferedWriter(Replacement replacement, std::string path)
    : path_(std::move(path)), replacement_(std::move(replacement)), file_(replacement_.file) {}

BufferedWriter::BufferedWriter(FileHandle file, std::string path) : path_(std::move(path)), file_(file) {}

BufferedWriter::BufferedWriter(std::string& memory, std::string name)
    : path_(std::move(name)), memory_(&memory), file_(0), open_(false) {}

BufferedWriter::~BufferedWriter() {
  // Reached without close() only when a stop unwinds: the stop already says
  // what went wrong, so the file is just released, and a replacement that
  // never got complete goes.
  if (!replacement_.path.empty()) abandon_replacement(replacement_);
  else if (open_) release_file(file_);
}

void BufferedWriter::write_slow(std::string_view bytes) {
  flush();
  if (bytes.size() >= buffer_size && copy_ != nullptr) copy_->append(bytes);
  if (bytes.size() >= buffer_size && memory_ != nullptr) {
    memory_->append(bytes);
  } else if (bytes.size() >= buffer_size) {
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
  if (copy_ != nullptr) copy_->append(buffer_, size);
  if (memory_ != nullptr) {
    memory_->append(buffer_, size);
    return;
  }
  write_all(file_, path_, buffer_, size);
}

void BufferedWriter::close() {
  flush();
  if (memory_ != nullptr) return;
  open_ = false;
  if (replacement_.path.empty()) {
    close_file(file_, path_);
    return;
  }
  Replacement done = std::move(replacement_);
  replacement_ = {};
  // On failure the new file goes; the place is as it was.
  try {
    finish_replacement(done, path_);
  } catch (...) {
    abandon_replacement(done);
    throw;
  }
}

}  // namespace dotkiln
