#include "fontbuilder/woff2_file.hpp"

#include <cstdint>
#include <woff2/encode.h>

namespace dotkiln {

std::optional<std::string> woff2_of_truetype(const std::string& truetype) {
  // Brotli quality 10, not the library's 11: a type's WOFF2 is some 3% larger
  // (16 dots: 167.7 against 162.4 KB) and made in 0.4 s instead of 1.0 s,
  // most of a type's build time, on the command line and the page alike.
  woff2::WOFF2Params params;
  params.brotli_quality = 10;
  const auto* data = reinterpret_cast<const std::uint8_t*>(truetype.data());
  std::size_t size = woff2::MaxWOFF2CompressedSize(data, truetype.size(), params.extended_metadata);
  std::string woff2(size, '\0');
  if (!woff2::ConvertTTFToWOFF2(data, truetype.size(), reinterpret_cast<std::uint8_t*>(woff2.data()), &size, params))
    return std::nullopt;
  woff2.resize(size);
  return woff2;
}

}  // namespace dotkiln
