#pragma once

#include "platform/core/delegate.h"

namespace player {

// Stands in for the Android activity and the publisher's SDK, as far as start-up and the restart
// ask. Whatever else is called, a login or a payment for one, fails with a JavaError.
//
// `onKilled` is called when the application kills its process, with whether it has asked to be
// launched again. It must stay callable until the host has shut down.
void InstallDesktopJava(core::Action<bool> onKilled);

}  // namespace player
