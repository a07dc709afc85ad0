#include "platform/interrupt.hpp"

namespace dotkiln {

// A page has no Ctrl-C and no signals: a run there ends only by completing
// or by a stop, and a watch never sees an interrupt.
struct InterruptState {};

InterruptWatch::InterruptWatch() : state_(std::make_unique<InterruptState>()) {}

InterruptWatch::~InterruptWatch() = default;

bool InterruptWatch::interrupted() const { return false; }

}  // namespace dotkiln
