#pragma once

#include "platform/ui/text.h"

// Shows the frame rate in the text on its object, which it adds if there is none: red at 0, and
// green from 60 on.
class FPSCounter : public engine::Component {
 public:
  // In seconds of real time.
  static constexpr float fpsMeasurePeriod = 0.5f;

  // As last measured.
  [[nodiscard]] int curFPS() const { return _curFPS; }

 protected:
  void Start() override;
  void Update() override;

 private:
  int _fpsAccumulator = 0;
  float _fpsNextPeriod = 0;
  int _curFPS = 0;
  engine::Ref<ui::Text> _showText;
};
