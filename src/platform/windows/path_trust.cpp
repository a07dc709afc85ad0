#include "platform/path_trust.hpp"

namespace dotkiln {

// Windows folders take their access rules from the folder above (a user's
// profile, Program Files): no owner and mode bits to read here.
std::string untrusted_part(const std::string&, bool) { return {}; }

}  // namespace dotkiln
