#include "fontbuild/woff2_file.hpp"

#include <cstdint>
#include <woff2/encode.h>

#include "platform/console.hpp"
#include "platform/failure.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

std::string woff2_of_truetype(const std::string& truetype, const std::string& woff2_path, bool messages_hidden) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(truetype.data());
  std::size_t size = woff2::MaxWOFF2CompressedSize(data, truetype.size());
  std::string woff2(size, '\0');
  bool compressed = false;
  const auto compress = [&] {
    compressed = woff2::ConvertTTFToWOFF2(data, truetype.size(), reinterpret_cast<std::uint8_t*>(woff2.data()), &size);
  };
  if (messages_hidden)
    compress();
  else
    without_library_messages(compress);
  if (!compressed)
    fatal_stop(shown_path(woff2_path) + ": the woff2 library could not compress the finished font (" +
               std::to_string(truetype.size()) + " bytes); leave \"batch\".\"woff2\" unset");
  woff2.resize(size);
  return woff2;
}

}  // namespace dotkiln
