#pragma once

#include <vector>

#include "platform/rendering/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The root of a hierarchy of elements. It covers the screen.
class Canvas : public engine::Component {
 public:
  // In the camera mode the canvas is shown only while its camera, if it has one, is enabled.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  engine::Ref<rendering::Camera> worldCamera;

  // Pixels for each unit of the canvas.
  [[nodiscard]] float scaleFactor() const;

 protected:
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;
};

// Scales the canvas on its object so that the reference resolution just fits on the screen.
class CanvasScaler : public engine::Component {
 public:
  core::Vector2 referenceResolution{1920, 1080};

 protected:
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;
};

// A graphic as it appears on the screen, in pixels.
struct VisibleGraphic {
  engine::Ref<Graphic> graphic;
  Rect rect;
  Rect clip;
  float scaleFactor = 1;
};

// Everything that the canvases show, from back to front.
[[nodiscard]] std::vector<VisibleGraphic> VisibleGraphics();

}  // namespace ui
