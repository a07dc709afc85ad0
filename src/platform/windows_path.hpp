#pragma once
#include <string>

namespace dotkiln {

// Whether `path` begins with a drive: a letter and a colon ("C:", "c:x").
bool starts_with_drive(const std::string& path);

// Whether two texts are equal when ASCII letters are compared without regard
// to case, as Windows compares extensions and drive letters.
bool equal_ignoring_case(const std::string& left, const std::string& right);

// Windows flavour of the platform's path join and clean-up. Pure text work,
// so it builds and is tested on every platform.
//
// Cleaning turns every '/' into '\', removes doubled separators, "." steps
// and trailing separators, and folds ".." into the step before it. A volume
// at the start is kept as written and never folded away:
//   - a drive "C:": "C:" alone (or "C:." or "C:a\..") is "C:", relative to
//     that drive's current folder; a drive-relative path keeps leading ".."
//     like any relative path ("C:.." stays "C:..");
//   - a share "\\server\share" (also "\\.\device"): the two names are kept
//     verbatim; "\\server\share" alone stays so, and its root is
//     "\\server\share\".
// ".." never climbs above a root: "C:\a\..\.." is "C:\", "\\srv\share\.." is
// "\\srv\share\", "\.." is "\". Only two leading separators start a share
// ("\\\a" is the rooted "\a"). A relative path that folds away is ".", and so
// is the empty path; one whose first step would read as a drive keeps a
// ".\" before it ("a\..\C:x" is ".\C:x"). A "\\?\" path is passed to the
// system without any interpretation, so it is returned exactly as it is.
std::string clean_windows_path(const std::string& path);

// One separator between the parts and the result cleaned as above. An empty
// first part leaves the second part alone (not even its slashes change). A
// bare drive gets no separator: "C:" + "a" is "C:a", "C:" + ".." is "C:..".
// The name's leading separators do not make it rooted: "a" + "\b" is "a\b".
// After a "\\?\" first part nothing is cleaned: the first part stays as it
// is, and the name follows with its slashes turned into backslashes and
// exactly one backslash between the two (the first part's own trailing one
// if it has it); an empty name adds nothing.
std::string join_windows_path(const std::string& dir, const std::string& name);

}  // namespace dotkiln
