#pragma once

#include "platform/core/event.h"

// Two time scales that the game logic applies itself, both 1 at first. Main thread only.
//
// A value outside 0.2 to 10 is logged and refused, and one within 0.01 of the current value is
// ignored. Any other is stored and then announced; an exception from a listener reaches the writer.
class BattleTime {
 public:
  [[nodiscard]] static float timeScale() { return _timeScale; }
  static void setTimeScale(float scale);
  static inline core::Event<float> onTimeScaleChanged;

  [[nodiscard]] static float globalTimeScale() { return _globalTimeScale; }
  static void setGlobalTimeScale(float scale);
  static inline core::Event<float> onGlobalTimeScaleChanged;

 private:
  static inline float _timeScale = 1;
  static inline float _globalTimeScale = 1;
};
