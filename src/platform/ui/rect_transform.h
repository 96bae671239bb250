#pragma once

#include <string>

#include "platform/core/geometry.h"
#include "platform/engine/game_object.h"

// The user interface. Its y axis points up, and it knows neither rotation nor scale below a canvas.
namespace ui {

struct Rect {
  core::Vector2 min{0};
  core::Vector2 max{0};

  [[nodiscard]] core::Vector2 size() const { return max - min; }
  [[nodiscard]] bool Contains(core::Vector2 point) const {
    return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
  }
};

// Where a rectangle is in its parent's, in the units of the canvas.
struct Placement {
  // Fractions of the parent. Apart, they stretch the rectangle with it.
  core::Vector2 anchorMin{0.5f};
  core::Vector2 anchorMax{0.5f};
  // The fraction of the rectangle that stands at the anchors, moved by `anchoredPosition`.
  core::Vector2 pivot{0.5f};
  core::Vector2 anchoredPosition{0};
  // Added to the distance between the anchors.
  core::Vector2 sizeDelta{0};

  // Fills the parent but for these margins.
  [[nodiscard]] static Placement Fill(float left = 0, float bottom = 0, float right = 0,
                                      float top = 0);
  // Of a fixed size, with the same fraction of itself at a fraction of the parent.
  [[nodiscard]] static Placement At(core::Vector2 anchor, core::Vector2 offset, core::Vector2 size);
  // As wide as the parent but for a margin on each side, at a fraction of its height.
  [[nodiscard]] static Placement Row(float anchor, float offset, float height, float margin = 0);
};

class RectTransform : public engine::Transform, public Placement {
 public:
  // In the units of the canvas. A canvas's own rectangle is the screen.
  [[nodiscard]] Rect rect() const;
  // In pixels.
  [[nodiscard]] Rect screenRect() const;

  // From the pivot, in the units of the canvas.
  [[nodiscard]] core::Vector2 ScreenPointToLocalPoint(core::Vector2 point) const;

  // Hangs the rectangle from its parent's top edge.
  void SetInsetAndSizeFromTop(float inset, float size);

 protected:
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;

 private:
  [[nodiscard]] float scaleFactor() const;
};

// An object with a RectTransform.
engine::Ref<engine::GameObject> CreateElement(std::string name,
                                              const engine::Ref<engine::GameObject>& parent,
                                              const Placement& placement = Placement::Fill());

// Null for an object with a plain transform.
[[nodiscard]] engine::Ref<RectTransform> RectOf(const engine::Component& component);

}  // namespace ui
