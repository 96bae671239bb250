#pragma once

#include "platform/desktop/media/decoders.h"
#include "platform/desktop/window/window.h"
#include "player/frontend.h"

namespace player {

// The frontend with a window, which the user answers with mouse and keys.
class WindowFrontend : public Frontend {
 public:
  explicit WindowFrontend(engine::Host& host) : _window(host) { desktop::InstallDecoders(); }

  void Poll() override { _window.PollInput(); }

 private:
  desktop::Window _window;
};

}  // namespace player
