#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace ui {

// Lines up its object's active children, after the updates of every frame. In a column a child
// with a text becomes as wide as the group and as high as the text needs.
class LayoutGroup : public engine::Component {
 public:
  enum class Direction { Row, Column };

  Direction direction = Direction::Column;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  float spacing = 0;

  // Returns the length that the children take up.
  float Arrange();

 protected:
  void LateUpdate() override { Arrange(); }
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;
};

// Makes its object as high as the column or the text on it needs.
class ContentSizeFitter : public engine::Component {
 public:
  void SetLayoutVertical();

 protected:
  void LateUpdate() override { SetLayoutVertical(); }
};

// Lays out an element and its descendants now.
void RebuildLayout(const RectTransform& root);

}  // namespace ui
