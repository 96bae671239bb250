#pragma once

#include <memory>

#include "platform/engine/host.h"

namespace desktop {

// Whether the environment names a display. It opens nothing.
[[nodiscard]] bool HasDisplay();

// The application's one window, which shows the canvases in the render step of every frame. Main
// thread only.
//
// The user may resize it, and so may Screen::SetResolution. Closing it quits the application, and
// minimising it pauses. Its title is the setting "applicationName", and its font the setting
// "fontFile", a path that is absolute or starts in the packaged data.
class Window {
 public:
  // Throws IoError when the display or the font cannot be opened. The host must outlive it.
  explicit Window(engine::Host& host);
  ~Window();

  // Hands the mouse, the wheel and the keys to the current event system. Call it between frames.
  void PollInput();

 private:
  class State;

  std::unique_ptr<State> _state;
};

}  // namespace desktop
