#pragma once

#include "platform/core/geometry.h"
#include "platform/engine/component.h"

namespace ui {

// Something that is drawn in its object's rectangle.
class Graphic : public engine::Component {
 public:
  core::Color color{1};
  // Whether the pointer hits it.
  bool raycastTarget = true;

 protected:
  void CopyFrom(const Component& source, const engine::CloneMap& /*copies*/) override {
    color = static_cast<const Graphic&>(source).color;
    raycastTarget = static_cast<const Graphic&>(source).raycastTarget;
  }
};

// Hides, from the eye and the pointer, what its descendants have outside its rectangle.
class RectMask : public engine::Component {};

// Nine positions, row by row from the top left.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// The anchor as a fraction of a rectangle.
[[nodiscard]] inline core::Vector2 FractionOf(TextAnchor anchor) {
  const int row = static_cast<int>(anchor) / 3;
  const int column = static_cast<int>(anchor) % 3;
  return core::Vector2(column, 2 - row) / 2.0f;
}

}  // namespace ui
