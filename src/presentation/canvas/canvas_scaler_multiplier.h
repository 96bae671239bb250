#pragma once

#include "platform/engine/component.h"

// Sets the reference resolution of the canvas scaler beside it to the design's 1920 x 1080 times a
// factor, when it wakes. A larger factor makes the whole interface smaller. Main thread only.
class CanvasScalerMultiplier : public engine::Component {
 public:
  // The one that woke last, until that one is destroyed.
  [[nodiscard]] static engine::Ref<CanvasScalerMultiplier> instance() { return _instance; }

  float mobileMultiplier = 1.0f;
  // These two are for the game logic to read.
  float pcMultiplier = 1.4f;
  bool pcSimulate = false;

  // The factor in use: 0 before waking, and 1 without a scaler.
  [[nodiscard]] float currentMultiplier() const { return _currentMultiplier; }

  // A change applies `mobileMultiplier` again. The value itself has no other effect.
  void SetScalerEnabled(bool enabled);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;

 private:
  void UpdateReferenceResolution();

  static engine::Ref<CanvasScalerMultiplier> _instance;

  float _currentMultiplier = 0;
  bool _scalerEnabled = false;
};
