// Runs a fuzz target once over given inputs (files, or directories of files)
// without libFuzzer, so the ordinary and sanitizer builds replay the seeds and
// the regression cases that fuzzing found.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fuzz_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int replay(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
      }
    } else {
      inputs.push_back(path);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (const auto& input : inputs) {
    const std::string bytes = dotkiln::fuzz::read_bytes(input.string());
    std::printf("%s\n", input.c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu inputs replayed\n", inputs.size());
  return 0;
}

}  // namespace

// The inputs are replayed in a child process, so that a crash, which runs no
// exit handler, still leaves no scratch folder behind: this process removes it.
int main(int argc, char** argv) {
  char pattern[] = "/tmp/dotkiln-fuzz-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string work = pattern;
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv(dotkiln::fuzz::work_dir_variable, work.c_str(), 1);
    std::exit(replay(argc, argv));
  }
  int status = 0;
  bool waited = child > 0;
  while (waited && ::waitpid(child, &status, 0) < 0) waited = errno == EINTR;
  std::error_code error;
  std::filesystem::remove_all(work, error);
  if (!waited) return 1;
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "replay ended by signal %d\n", WTERMSIG(status));
    return 128 + WTERMSIG(status);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
