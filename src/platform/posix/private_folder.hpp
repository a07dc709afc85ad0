#pragma once
// The folder of the user's own where a run keeps its claims and tool logs:
// no other user may write it, so none can put a link, a FIFO or a file of
// theirs at a name the run opens there.
#include <sys/stat.h>

#include <string>

namespace dotkiln {

// The open folder: a descriptor the run makes its files through, and the
// path messages and programs name.
struct PrivateFolder {
  int descriptor = -1;
  std::string path;
  PrivateFolder() = default;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder();
};

// Where open_private_folder looks, in order: the runtime folder
// ($XDG_RUNTIME_DIR), the folder of runtime folders (its UID entry), the
// system's temporary folder. Tests give places of their own.
struct PrivateFolderPlaces {
  std::string runtime;
  std::string user_runtimes;
  std::string temporary;
};

// $XDG_RUNTIME_DIR when it is set to a folder of the user's that no one
// else may enter; else /run/user/UID when it is such a folder; else
// "dotkiln-UID" in /tmp (never $TMPDIR, so runs with different TMPDIR see
// each other's claims), made 0700 when missing. A temporary folder that is not root's or
// the user's, or that others may write without the sticky bit, and a
// "dotkiln-UID" that is no folder, is a link, is another user's or is open
// to others, is a Failure "use" naming it, its owner and its mode.
void open_private_folder(PrivateFolder& folder);
void open_private_folder(PrivateFolder& folder, const PrivateFolderPlaces& places);

// "user 65534 (nobody)", or "user 1234" when the system has no name for it.
std::string user_text(uid_t user);

}  // namespace dotkiln
