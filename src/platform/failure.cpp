#include "platform/failure.hpp"

#include <cstring>

namespace dotkiln {

std::string error_reason(int error_number) { return std::strerror(error_number); }

void throw_failure(std::string operation, std::string path, int error_number) {
  throw Failure{std::move(operation), std::move(path), error_reason(error_number)};
}

}  // namespace dotkiln
