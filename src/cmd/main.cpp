#include <string>
#include <vector>

#include "cmd/run.hpp"

#ifdef _WIN32
#include "platform/wide_text.hpp"

// The arguments arrive as UTF-16 and go on as UTF-8, so a Japanese path works.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(dotkiln::utf8_from_wide(argv[i]));
  return dotkiln::run_dotkiln(argc > 0 ? dotkiln::utf8_from_wide(argv[0]) : "dotkiln", args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return dotkiln::run_dotkiln(argc > 0 ? argv[0] : "dotkiln", args);
}
#endif
