// Any bytes as a System Card image: the version detection and the record
// decoders never read outside it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "glyphs/system_card.hpp"
#include "platform/stop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const dotkiln::Bytes image(reinterpret_cast<const char*>(data), size);
  dotkiln::card_version(image);
  dotkiln::GlyphPattern pattern;
  for (std::int64_t position : {std::int64_t{0}, static_cast<std::int64_t>(size) - 18, static_cast<std::int64_t>(size) - 32,
                           static_cast<std::int64_t>(size) - 17}) {
    try {
      dotkiln::decode_record_12(image, position, pattern);
      dotkiln::decode_record_16(image, position, pattern);
    } catch (const dotkiln::Stop&) {
      // a record outside the image is refused, which is what is wanted
    }
  }
  return 0;
}
