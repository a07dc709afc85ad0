#include "platform/buffered_writer.hpp"

#include "platform/failure.hpp"

namespace dotkiln {

namespace {

std::string replacement_for(const std::string& path, WriteMode mode) {
  return mode == WriteMode::replace_when_complete ? replacement_path(path) : std::string();
}

FileHandle create_output(const std::string& path, const std::string& replacement) {
  if (replacement.empty()) return create_output_file(path);
  try {
    return create_output_file(replacement);
  } catch (Failure& failure) {
    // The user named the output, not the file beside it.
    remove_file(replacement);
    failure.path = path;
    throw;
  }
}

}  // namespace

BufferedWriter::BufferedWriter(std::string path, WriteMode mode)
    : path_(std::move(path)), replacement_(replacement_for(path_, mode)), file_(create_output(path_, replacement_)) {}

BufferedWriter::BufferedWriter(FileHandle file, std::string path) : path_(std::move(path)), file_(file) {}

BufferedWriter::BufferedWriter(std::string& memory, std::string name)
    : path_(std::move(name)), memory_(&memory), file_(0), open_(false) {}

BufferedWriter::~BufferedWriter() {
  // Reached without close() only when a stop unwinds: the stop already says
  // what went wrong, so the file is just released, and a replacement that
  // never got complete goes.
  if (open_) release_file(file_);
  if (!replacement_.empty()) remove_file(replacement_);
}

void BufferedWriter::write_slow(std::string_view bytes) {
  flush();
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
  close_file(file_, path_);
  if (!replacement_.empty()) {
    replace_file(replacement_, path_);
    replacement_.clear();
  }
}

}  // namespace dotkiln
