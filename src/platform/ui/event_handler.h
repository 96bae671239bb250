#pragma once

#include "platform/core/geometry.h"
#include "platform/engine/game_object.h"

namespace ui {

struct BaseEventData {
  virtual ~BaseEventData() = default;
};

// In pixels from the bottom left.
struct PointerEventData : BaseEventData {
  core::Vector2 position{0};
  core::Vector2 delta{0};
  // In notches of the wheel; up is positive.
  core::Vector2 scrollDelta{0};
};

struct AxisEventData : BaseEventData {
  core::Vector2 moveVector{0};
};

enum class EventKind {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  Scroll,
  UpdateSelected,
  Select,
  Deselect,
  Move,
  Submit,
  Cancel,
};

// A component that takes some of the event system's callbacks.
class EventHandler : public engine::Component {
 public:
  // What an object does not handle goes to its nearest ancestor that does.
  [[nodiscard]] virtual bool Handles(EventKind kind) const = 0;

  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnInitializePotentialDrag(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  virtual void OnDrop(const PointerEventData&) {}
  virtual void OnScroll(const PointerEventData&) {}
  virtual void OnUpdateSelected(const BaseEventData&) {}
  virtual void OnSelect(const BaseEventData&) {}
  virtual void OnDeselect(const BaseEventData&) {}
  virtual void OnMove(const AxisEventData&) {}
  virtual void OnSubmit(const BaseEventData&) {}
  virtual void OnCancel(const BaseEventData&) {}

  // The first enabled handler of that kind on the object or, failing that, above it.
  [[nodiscard]] static engine::Ref<EventHandler> FindFrom(engine::Ref<engine::Transform> start,
                                                          EventKind kind);
};

// The base of a component that takes all seventeen.
class EventTrigger : public EventHandler {
 public:
  [[nodiscard]] bool Handles(EventKind /*kind*/) const override { return true; }
};

}  // namespace ui
