/*
 * Defines the one lock that all events share, initialized before any dynamic initializer runs.
 */
#include "platform/core/event.h"

namespace core::detail {

constinit SpinLock eventLock;

}  // namespace core::detail
