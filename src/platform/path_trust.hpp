#pragma once
// Whether another user could change what a path names: the rule OpenSSH's
// StrictModes and systemd's tmpfiles apply. A file or folder is the user's
// to trust when it belongs to the user running or to root and no one else
// may write it; a folder above it others may write (as /tmp) only with the
// sticky bit, which keeps them from renaming or removing what is not theirs.
#include <string>

namespace dotkiln {

// What lets another user change `path` (links followed): the first of the
// folders from the root down, or `path` itself, that fails the rule, in
// words ("/tmp/share belongs to user 65534 (nobody), mode 0777"); empty
// when none does, or when `path` is not there. With `sticky_ok`, `path`
// itself may be a sticky folder others write, as its folders may. Windows
// leaves this to the folder's access rules: always empty there.
std::string untrusted_part(const std::string& path, bool sticky_ok = false);

}  // namespace dotkiln
