/*
 * Flattens the canvases into one list of graphics with pixel rectangles, which raycasts read as
 * well. Each shown canvas is walked depth first, a parent's graphics before those of its children,
 * so later entries lie in front. The clip narrows on the way down, while the scale factor stays
 * that of the canvas.
 */
#include "platform/ui/canvas.h"

#include <glm/common.hpp>

#include <algorithm>

#include "platform/engine/screen.h"

namespace ui {
namespace {

void Collect(const engine::GameObject& object, Rect clip, float scaleFactor,
             std::vector<VisibleGraphic>& into) {
  if (const auto transform = object.GetComponent<RectTransform>()) {
    const Rect rect = transform->screenRect();
    for (const auto& graphic : object.GetComponents<Graphic>()) {
      if (graphic->enabled()) into.push_back({graphic, rect, clip, scaleFactor});
    }
    // The mask applies after its own object's graphics are listed, so it clips just what is below.
    // The clip is a copy, which leaves siblings alone.
    if (object.GetComponent<RectMask>())
      clip = {glm::max(clip.min, rect.min), glm::min(clip.max, rect.max)};
  }
  for (const auto& child : object.transform()->children()) {
    const engine::GameObject& below = *child->gameObject();
    // A nested canvas is left to VisibleGraphics, which starts from it separately; descending here
    // would list its graphics twice.
    if (below.activeSelf() && !below.GetComponent<Canvas>())
      Collect(below, clip, scaleFactor, into);
  }
}

core::Vector2 ScreenSize() {
  const engine::Resolution screen = engine::Screen::resolution();
  return {screen.width, screen.height};
}

}  // namespace

float Canvas::scaleFactor() const {
  const auto scaler = gameObject()->GetComponent<CanvasScaler>();
  if (!scaler) return 1;
  const core::Vector2 ratio = ScreenSize() / scaler->referenceResolution;
  // A 1280x1080 screen with a 1920x1080 reference gives ratios 0.67 and 1, hence 0.67. The floor
  // keeps RectTransform from dividing by zero.
  return std::max(std::min(ratio.x, ratio.y), 0.01f);
}

void Canvas::CopyFrom(const Component& source, const engine::CloneMap& copies) {
  renderMode = static_cast<const Canvas&>(source).renderMode;
  worldCamera = copies(static_cast<const Canvas&>(source).worldCamera);
}

void CanvasScaler::CopyFrom(const Component& source, const engine::CloneMap&) {
  referenceResolution = static_cast<const CanvasScaler&>(source).referenceResolution;
}

std::vector<VisibleGraphic> VisibleGraphics() {
  std::vector<VisibleGraphic> graphics;
  for (const auto& canvas : engine::GameObject::FindComponents<Canvas>()) {
    const bool lacksCamera = canvas->renderMode == RenderMode::ScreenSpaceCamera &&
                             canvas->worldCamera && !canvas->worldCamera->isActiveAndEnabled();
    if (!canvas->enabled() || lacksCamera) continue;
    Collect(*canvas->gameObject(), {.max = ScreenSize()}, canvas->scaleFactor(), graphics);
  }
  return graphics;
}

}  // namespace ui
