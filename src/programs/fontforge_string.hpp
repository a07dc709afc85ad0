#pragma once
#include <string>
#include <string_view>

namespace dotkiln {

// `text` as an expression of FontForge's script language that yields it
// byte for byte. For most paths that is one double-quoted string literal in
// which only \\, \" and \n are escaped: FontForge reads no other escape and
// drops a backslash before anything else, while tabs and non-ASCII text stand
// as they are. Two flaws of FontForge (checked with 20230101) need a sum of
// literals and Chr() terms instead: it misreads an escape that comes first in
// a literal, and a carriage return ends a literal. So a backslash, double
// quote or line feed at the start of a literal, and every carriage return,
// are written as Chr(code), e.g. \\server\x as Chr(92)+Chr(92)+"server\\x".
std::string fontforge_string(std::string_view text);

}  // namespace dotkiln
