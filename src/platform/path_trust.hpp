#pragma once
// Whether another user could change what a path names: the rule OpenSSH's
// StrictModes and systemd's tmpfiles apply. A file or folder is the user's
// to trust when it belongs to the user running or to root and no one else
// may write it (others: everyone, and its group unless that is the user's
// own); a folder above it others may write (as /tmp) only with the
// sticky bit, which keeps them from renaming or removing what is not theirs.
#include <string>

#include "platform/file_io.hpp"

namespace dotkiln {

// What lets another user change `path` (links followed): the first of the
// folders from the root down, or `path` itself, that fails the rule, in
// words ("/tmp/share belongs to user 65534 (nobody), mode 0777"); empty
// when none does, or when `path` is not there. With `sticky_ok`, `path`
// itself may be a sticky folder others write, as its folders may. Windows
// leaves this to the folder's access rules: always empty there.
std::string untrusted_part(const std::string& path, bool sticky_ok = false);

// What keeps the folder `path` from being the user's own: another owner
// (root too), or others who may write it; empty when it is the user's, or
// is no folder (links not followed).
std::string foreign_folder(const std::string& path);

// Makes the folder `path` (0755 less the umask); one there already is taken
// only when it is a folder of the user's that others may not write, and no
// link. Otherwise a Failure "open" naming it. Returns the folder opened once
// (POSIX: O_DIRECTORY|O_NOFOLLOW; Windows: no reparse point followed, held
// so that it cannot be renamed or removed), for begin_replacement_in; the
// caller releases it (release_file).
FileHandle make_own_folder(const std::string& path);

}  // namespace dotkiln
