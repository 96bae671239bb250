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
  [[nodiscard]] float brightness() const { return _isPressed ? 0.75f : _isHovered ? 1.15f : 1; }

  [[nodiscard]] bool Handles(EventKind kind) const override {
    return kind <= EventKind::PointerClick || kind == EventKind::Select;
  }
  void OnPointerEnter(const PointerEventData&) override { _isHovered = true; }
  void OnPointerExit(const PointerEventData&) override { _isHovered = false; }
  void OnPointerDown(const PointerEventData&) override { _isPressed = true; }
  void OnPointerUp(const PointerEventData&) override { _isPressed = false; }
  void OnPointerClick(const PointerEventData&) override { Press(); }
  void OnSubmit(const BaseEventData&) override { Press(); }

 protected:
  void OnDisable() override { _isHovered = _isPressed = false; }

 private:
  bool _isHovered = false;
  bool _isPressed = false;
};

}  // namespace ui
