#pragma once
// Claims on the outputs of a run: two dotkiln runs at once on the same
// output would mix their files. A claim is a lock on a file named after the
// output's place, so nothing is added beside the user's files, in a folder
// only the user may write (POSIX: $XDG_RUNTIME_DIR, else "dotkiln-UID" in
// the temporary folder, both checked; Windows: the user's temporary
// folder), so no other user can plant, hold or block it; the system lets it
// go when the run ends, however it ends.
#include <string>
#include <utility>
#include <vector>

#include "platform/file_io.hpp"

namespace dotkiln {

class OutputClaims {
 public:
  OutputClaims() = default;
  ~OutputClaims();
  OutputClaims(const OutputClaims&) = delete;
  OutputClaims& operator=(const OutputClaims&) = delete;

  // Claims the place of `path` (however spelt) for as long as this object
  // lives; false when another run holds it. A claim that cannot be made at
  // all is a Failure naming the lock file.
  bool claim(const std::string& path);

 private:
  std::vector<std::pair<FileHandle, std::string>> held_;  // each lock and its file
};

// The lock file of the place of `path`: the same for every spelling of it.
std::string claim_file(const std::string& path);

// The lock file's name for a place written out in full: "dotkiln-claim-"
// and a short stable hash of it (FNV-1a: a name, not a secret).
std::string claim_file_name(const std::string& place);

}  // namespace dotkiln
