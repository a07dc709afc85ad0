#include "platform/console.hpp"

namespace dotkiln {

// In the browser the standard streams reach the developer console only (see
// posix/standard_streams.cpp); the page shows what the core returns instead.

// The page's woff2 library is built without its messages: nothing to hide.
void without_library_messages(const std::function<void()>& work) { work(); }

}  // namespace dotkiln
