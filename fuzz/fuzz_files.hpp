#pragma once
// Scratch files for the fuzz targets that read their input from a file: one
// directory per process, removed when it exits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dotkiln::fuzz {

// Names the scratch directory that a replay's parent process made, and
// removes, for the child that replays the inputs.
inline constexpr const char* work_dir_variable = "DOTKILN_FUZZ_WORK_DIR";
// The fuzzer's own scratch directory: the one the replay's parent made, or
// else one made on first use and removed at exit.
const std::string& work_dir();
// Writes `size` bytes at `data` to `path`, replacing what was there.
void write_bytes(const std::string& path, const std::uint8_t* data, std::size_t size);
// The whole content of `path`.
std::string read_bytes(const std::string& path);
// Lines as the program reads them: split at line feeds, a carriage return
// right before a line feed dropped, a last line without a line feed kept.
std::vector<std::string> text_lines(std::string_view text);

}  // namespace dotkiln::fuzz
