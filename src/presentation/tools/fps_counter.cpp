/*
 * Counts frames over periods of real time and shows the rate as coloured text. Start sets the
 * first deadline and obtains the text that Update writes to.
 */
#include "presentation/tools/fps_counter.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace {

constexpr float kGreenRate = 60;

}  // namespace

void FPSCounter::Start() {
  _fpsNextPeriod = engine::Time::realtimeSinceStartup() + fpsMeasurePeriod;
  _showText = gameObject()->GetComponent<ui::Text>();
  if (!_showText) _showText = gameObject()->AddComponent<ui::Text>();
}

void FPSCounter::Update() {
  ++_fpsAccumulator;
  if (engine::Time::realtimeSinceStartup() <= _fpsNextPeriod) return;
  // 31 frames in 0.5 seconds give 62; a fraction would be cut off.
  _curFPS = static_cast<int>(static_cast<float>(_fpsAccumulator) / fpsMeasurePeriod);
  _fpsAccumulator = 0;
  // Counted from the old deadline, not from now, so that small overruns do not add up.
  _fpsNextPeriod += fpsMeasurePeriod;

  // 30 FPS gives 0.5 green and 0.5 red; the limit of 1 keeps red from going negative.
  const float green = std::min(static_cast<float>(_curFPS) / kGreenRate, 1.0f);
  _showText->text = core::Format("{0} FPS", _curFPS);
  _showText->color = {1 - green, green, 0, 1};
}
