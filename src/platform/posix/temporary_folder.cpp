#include "platform/temporary_folder.hpp"

namespace dotkiln {

bool is_in_temporary_folder(const std::string&) { return false; }

}  // namespace dotkiln
