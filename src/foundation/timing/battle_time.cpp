/*
 * Passes both setters through one routine that checks the range, stores the scale and raises the
 * matching event.
 */
#include "foundation/timing/battle_time.h"

#include <cmath>

#include "platform/engine/console.h"

namespace {

constexpr float kLowestScale = 0.2f;
constexpr float kHighestScale = 10;
constexpr float kIgnoredChange = 0.01f;

void WriteScale(float& stored, float scale, const core::Event<float>& onChanged) {
  if (scale < kLowestScale || scale > kHighestScale) {
    engine::Console::LogError("BattleTime.timeScale 所设置的值应该在0.2-10之间");
  } else if (std::abs(stored - scale) > kIgnoredChange) {
    // Stored first, so listeners that read the scale see the new value.
    stored = scale;
    onChanged(scale);
  }
}

}  // namespace

void BattleTime::setTimeScale(float scale) { WriteScale(_timeScale, scale, onTimeScaleChanged); }

void BattleTime::setGlobalTimeScale(float scale) {
  WriteScale(_globalTimeScale, scale, onGlobalTimeScaleChanged);
}
