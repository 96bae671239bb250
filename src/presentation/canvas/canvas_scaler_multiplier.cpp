/*
 * Scales the design resolution for the canvas scaler on the same object, on waking and whenever
 * the enabled flag changes.
 */
#include "presentation/canvas/canvas_scaler_multiplier.h"

#include <utility>

#include "platform/ui/canvas.h"

namespace {

const core::Vector2 kDesignResolution = {1920, 1080};

}  // namespace

engine::Ref<CanvasScalerMultiplier> CanvasScalerMultiplier::_instance;

void CanvasScalerMultiplier::SetScalerEnabled(bool enabled) {
  if (std::exchange(_scalerEnabled, enabled) != enabled) UpdateReferenceResolution();
}

void CanvasScalerMultiplier::Awake() {
  _instance = this;
  UpdateReferenceResolution();
}

void CanvasScalerMultiplier::OnDestroy() {
  // A newer instance may have taken the place since, and it must stay registered.
  if (_instance == this) _instance = nullptr;
}

void CanvasScalerMultiplier::CopyFrom(const Component& source, const engine::CloneMap&) {
  const auto& other = static_cast<const CanvasScalerMultiplier&>(source);
  // The factor in use and the flag are not copied. A clone works out its factor when it wakes.
  mobileMultiplier = other.mobileMultiplier;
  pcMultiplier = other.pcMultiplier;
  pcSimulate = other.pcSimulate;
}

void CanvasScalerMultiplier::UpdateReferenceResolution() {
  const auto scaler = gameObject()->GetComponent<ui::CanvasScaler>();
  _currentMultiplier = scaler ? mobileMultiplier : 1;
  // A factor of 1.5 gives 2880 x 1620.
  if (scaler) scaler->referenceResolution = kDesignResolution * mobileMultiplier;
}
