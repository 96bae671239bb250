#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/engine/application.h"

namespace FrameWork {

// The hooks of the publisher's own PC launcher, which needs nothing of this client but that it
// quit.
class TavrinGame {
 public:
  static inline core::Event<const std::vector<std::string>&> onLaunchArgsReceived;

  static void StartIpcServer() {}
  static void StopIpcServer() {}
  static void RestartGameWithLauncher() { engine::Application::Quit(); }
};

}  // namespace FrameWork
