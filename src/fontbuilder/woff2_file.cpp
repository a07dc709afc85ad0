#include "fontbuilder/woff2_file.hpp"

#include <cstdint>
#include <woff2/encode.h>

namespace dotkiln {

std::optional<std::string> woff2_of_truetype(const std::string& truetype) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(truetype.data());
  std::size_t size = woff2::MaxWOFF2CompressedSize(data, truetype.size());
  std::string woff2(size, '\0');
  if (!woff2::ConvertTTFToWOFF2(data, truetype.size(), reinterpret_cast<std::uint8_t*>(woff2.data()), &size))
    return std::nullopt;
  woff2.resize(size);
  return woff2;
}

}  // namespace dotkiln
