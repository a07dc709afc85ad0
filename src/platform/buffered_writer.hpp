#pragma once
// A 4096-byte buffered writer over one output file. A failed create, write,
// flush or close throws a Failure naming the file, so a full disk never
// leaves a silently truncated output behind.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_io.hpp"

namespace dotkiln {

// How an output takes the place of what was there.
enum class WriteMode {
  in_place,               // emptied at once and written as the run goes
  replace_when_complete,  // written beside it and put in its place by close():
                          // a run that stops leaves the old file as it was
};

class BufferedWriter {
 public:
  static constexpr std::size_t buffer_size = 4096;

  // Creates or empties `path` (mode 0644), or with replace_when_complete a
  // file beside it (see begin_replacement); failures name `path`.
  explicit BufferedWriter(std::string path, WriteMode mode = WriteMode::in_place);
  // Writes the new file of `replacement` (begin_replacement_in) and puts it
  // in place on close(); failures name `path`.
  BufferedWriter(Replacement replacement, std::string path);
  // Takes over a file that is already open, written in place.
  BufferedWriter(FileHandle file, std::string path);
  // Writes into `memory` instead of a file; `name` names it as a path would.
  BufferedWriter(std::string& memory, std::string name);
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
  // Flushes and closes the file, and puts a replacement in its place; the
  // writer must not be used afterwards.
  void close();

  const std::string& path() const { return path_; }
  // Also appends everything written from now on to `copy`, which outlives
  // the writer: a font made from the file's text needs no reading back.
  void copy_into(std::string& copy) { copy_ = &copy; }

 private:
  void write_slow(std::string_view bytes);

  std::string path_;
  Replacement replacement_;  // the file written until close(), when its path is set
  std::string* memory_ = nullptr;  // written instead of a file, when set
  std::string* copy_ = nullptr;    // written as well as the file, when set
  FileHandle file_;
  bool open_ = true;
  std::size_t used_ = 0;
  char buffer_[buffer_size];
};

}  // namespace dotkiln
