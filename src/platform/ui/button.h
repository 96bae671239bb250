#pragma once

#include "platform/core/event.h"
#include "platform/ui/event_handler.h"

namespace ui {

// Makes the graphic on its object clickable. A copy starts without listeners.
class Button : public EventHandler {
 public:
  core::Event<> onClick;

  // Raises `onClick`, if the button can be seen.
  void Press() const {
    if (isActiveAndEnabled()) onClick();
  }

  // What the graphic's colour is multiplied with.
  [[nodiscard]] float brightness() const;

  [[nodiscard]] bool Handles(EventKind kind) const override {
    return kind <= EventKind::PointerClick || kind == EventKind::Select;
  }
  void OnPointerEnter(const PointerEventData&) override { _isHovered = true; }
  void OnPointerExit(const PointerEventData&) override { _isHovered = false; }
  void OnPointerDown(const PointerEventData&) override { _isPressed = true; }
  void OnPointerUp(const PointerEventData&) override { _isPressed = false; }
  void OnPointerClick(const PointerEventData&) override { Press(); }
  void OnSelect(const BaseEventData&) override { _isSelected = true; }
  void OnDeselect(const BaseEventData&) override { _isSelected = false; }
  // Selects the next button that way. Without one, it scrolls the view above this button.
  void OnMove(const AxisEventData& axis) override;
  // Like the pointer, the key cannot press a button that something covers.
  void OnSubmit(const BaseEventData&) override;

 protected:
  void OnDisable() override;

 private:
  bool _isHovered = false;
  bool _isPressed = false;
  bool _isSelected = false;
};

}  // namespace ui
