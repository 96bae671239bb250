#pragma once

#include "platform/ui/event_handler.h"
#include "platform/ui/rect_transform.h"

namespace ui {

// Moves a tall content, which hangs from the top of its parent, by wheel, drag and keys.
class ScrollRect : public EventHandler {
 public:
  engine::Ref<RectTransform> content;
  // Optional: stretched over the part of its parent that stands for what is visible, and hidden
  // while everything is.
  engine::Ref<RectTransform> scrollbarHandle;

  [[nodiscard]] bool Handles(EventKind kind) const override;
  void OnDrag(const PointerEventData& pointer) override;
  void OnScroll(const PointerEventData& pointer) override;
  void OnMove(const AxisEventData& axis) override;

 protected:
  void LateUpdate() override { ScrollBy(0); }
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;

 private:
  void ScrollBy(float distance);
};

}  // namespace ui
