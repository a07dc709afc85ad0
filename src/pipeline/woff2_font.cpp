#include "pipeline/woff2_font.hpp"

#include <optional>

#include "fontbuilder/woff2_file.hpp"
#include "platform/console.hpp"
#include "platform/failure.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

std::string woff2_font(const std::string& truetype, const std::string& woff2_path, bool messages_hidden) {
  std::optional<std::string> woff2;
  const auto compress = [&] { woff2 = woff2_of_truetype(truetype); };
  if (messages_hidden)
    compress();
  else
    without_library_messages(compress);
  if (!woff2)
    fatal_stop(shown_path(woff2_path) + ": the woff2 library could not compress the finished font (" +
               std::to_string(truetype.size()) + " bytes); leave \"batch\".\"woff2\" unset");
  return std::move(*woff2);
}

}  // namespace dotkiln
