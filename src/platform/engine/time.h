#pragma once

#include <chrono>

#include "platform/engine/clock.h"

namespace engine {

// The engine's times, in seconds. Main thread only, except `wallTime`.
class Time {
 public:
  // These stand still during a frame. The first frame is number 1.
  [[nodiscard]] static int frameCount();
  [[nodiscard]] static float deltaTime();
  [[nodiscard]] static float unscaledDeltaTime();
  [[nodiscard]] static float time();
  [[nodiscard]] static float timeSinceSceneLoad();

  // These read the clock.
  [[nodiscard]] static float realtimeSinceStartup();
  [[nodiscard]] static std::chrono::system_clock::time_point wallTime();

  // Takes effect with the next frame. A negative scale counts as 0.
  [[nodiscard]] static float timeScale();
  static void setTimeScale(float scale);

 private:
  friend class Host;
  friend class Scene;

  static void UseClock(const Clock& clock);
  static void BeginFrame();
  static void BeginScene();
};

}  // namespace engine
