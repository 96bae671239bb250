#pragma once

#include <string>

#include "platform/core/event.h"

namespace engine {

struct Resolution {
  int width = 0;
  int height = 0;

  bool operator==(const Resolution&) const = default;
  [[nodiscard]] std::string ToString() const;
};

// What the application asks of the display, whether or not there is a window. Main thread only.
class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;
  static inline int sleepTimeout = kSystemSleepSetting;

  [[nodiscard]] static Resolution resolution();
  [[nodiscard]] static bool isFullScreen();
  static void SetResolution(Resolution resolution, bool fullScreen);

  // How many times textures are halved. Setting it, even to the same value, applies it again.
  [[nodiscard]] static int masterTextureLimit();
  static void setMasterTextureLimit(int limit);

  // Raised by both setters, for whatever draws.
  static inline core::Event<> onSettingsApplied;
};

}  // namespace engine
