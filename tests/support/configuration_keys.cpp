// Prints every configuration key of the table of the run's files, one a
// line, as the man page names them ("data.cp932Table"): the man page check
// reads its list from here, so a key added to the table is a key to describe.
#include <cstdio>
#include <string>

#include "mapping/run_files.hpp"

int main() {
  for (const dotkiln::RunFileRow& row : dotkiln::run_file_rows) {
    if (row.record == "-") continue;  // an option: `dotkiln -h` lists those
    std::string key(row.record);
    if (!key.empty()) key += '.';
    key += row.name;
    std::printf("%s\n", key.c_str());
  }
  return 0;
}
