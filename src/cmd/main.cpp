#include <string>
#include <vector>

#include "cmd/run.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return dotkiln::run_dotkiln(argc > 0 ? argv[0] : "dotkiln", args);
}
