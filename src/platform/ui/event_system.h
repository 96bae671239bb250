#pragma once

#include <vector>

#include "platform/ui/event_handler.h"

namespace ui {

// Turns the input that the embedding program feeds it into callbacks of the elements. An exception
// from a callback is logged. Positions are pixels from the bottom left.
class EventSystem : public engine::Component {
 public:
  // The one that was enabled last, if it still is.
  [[nodiscard]] static engine::Ref<EventSystem> current() { return _current; }

  // The objects under the pointer, from front to back.
  [[nodiscard]] std::vector<engine::Ref<engine::GameObject>> RaycastAll(
      const PointerEventData& pointer) const;

  void MovePointer(core::Vector2 position);
  void PressPointer();
  void ReleasePointer();
  void Scroll(core::Vector2 notches);

  // These go to the selected object: the one that was pressed last, unless Select chose another.
  void Select(const engine::Ref<engine::GameObject>& object);
  void Move(core::Vector2 direction);
  void Submit();
  void Cancel();

 protected:
  void OnEnable() override { _current = this; }
  void OnDisable() override;
  void Update() override;

 private:
  [[nodiscard]] engine::Ref<engine::GameObject> TargetUnderPointer(EventKind kind) const;

  static inline engine::Ref<EventSystem> _current;

  PointerEventData _pointer;
  core::Vector2 _pressedAt{0};
  bool _isDragging = false;
  engine::Ref<engine::GameObject> _hovered;
  engine::Ref<engine::GameObject> _pressed;
  engine::Ref<engine::GameObject> _dragged;
  engine::Ref<engine::GameObject> _selected;
};

}  // namespace ui
