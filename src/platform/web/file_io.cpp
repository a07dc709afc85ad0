#include "platform/file_io.hpp"

#include "platform/failure.hpp"

namespace dotkiln {

// A page has no file system: the core it runs reads and writes bytes in
// memory only. These say so, should anything ever ask for a file.
namespace {

// Never returns, so the functions below that promise a value can end in this call without a return
// statement.
[[noreturn]] void no_files(const char* operation, const std::string& path) {
  throw Failure{operation, path, "a web page has no files"};
}

}  // namespace

FileHandle open_input_file(const std::string& path) { no_files("open", path); }
std::size_t file_size_hint(FileHandle) { return 0; }
std::size_t read_some(FileHandle, const std::string& path, char*, std::size_t) { no_files("read", path); }
FileHandle create_output_file(const std::string& path) { no_files("open", path); }
std::string rename_target(const std::string& path) { return path; }
std::string create_file_beside(const std::string& path, const std::string&) { no_files("open", path); }
Replacement begin_replacement(const std::string& path) { no_files("open", path); }
void finish_replacement(Replacement&, const std::string& path) { no_files("rename", path); }
void abandon_replacement(Replacement&) noexcept {}
void check_replaceable(const std::string& path, bool) { no_files("open", path); }
void replace_file(const std::string&, const std::string& path) { no_files("rename", path); }
FileStamp file_stamp(const std::string&) { return {}; }
void remove_file(const std::string&) noexcept {}
std::string make_temporary_file(const std::string& stem) { no_files("open", stem); }
void write_all(FileHandle, const std::string& path, const char*, std::size_t) { no_files("write", path); }
void close_file(FileHandle, const std::string& path) { no_files("close", path); }
void release_file(FileHandle) noexcept {}
std::string working_directory() { return "/"; }
PathKind path_kind(const std::string&) { return PathKind::missing; }
PathState path_state(const std::string&) { return PathState::missing; }
bool make_directories(const std::string&) { return false; }
std::vector<std::string> list_directory(const std::string&) { return {}; }

}  // namespace dotkiln
