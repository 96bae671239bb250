#pragma once

#include <string>

#include "platform/core/event.h"

namespace engine {

// The way to the system's clipboard. Main thread only.
class Clipboard {
 public:
  static void SetText(const std::string& text) { onCopy(text); }

  // For whatever has the window, and with it the clipboard.
  static inline core::Event<const std::string&> onCopy;
};

}  // namespace engine
