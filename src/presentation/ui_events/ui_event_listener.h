#pragma once

#include "platform/core/event.h"
#include "platform/ui/event_handler.h"

// Offers the event system's callbacks for one UI object as events, whose subscribers get that
// object and the event's data. Main thread only.
//
// A click is not reported during a drag. A drag or a scroll that has no subscriber here goes to
// the nearest handler above, so a list still scrolls when its items have listeners.
class UIEventListener : public ui::EventTrigger {
 public:
  using PointerEvent = core::Event<engine::Ref<engine::GameObject>, const ui::PointerEventData&>;
  using BaseEvent = core::Event<engine::Ref<engine::GameObject>, const ui::BaseEventData&>;
  using UIPointerHandler = PointerEvent::Listener;
  using UIBaseHandler = BaseEvent::Listener;

  // The object's listener, which is added if it has none. Null for no object.
  static engine::Ref<UIEventListener> GetListener(const engine::Ref<engine::GameObject>& go);

  PointerEvent onPointerEnter;
  PointerEvent onPointerExit;
  PointerEvent onPointerDown;
  PointerEvent onPointerUp;
  PointerEvent onPointerClick;
  PointerEvent onInitializePotentialDrag;
  PointerEvent onBeginDrag;
  PointerEvent onDrag;
  PointerEvent onEndDrag;
  PointerEvent onDrop;
  BaseEvent onScroll;
  BaseEvent onUpdateSelected;
  BaseEvent onSelect;
  BaseEvent onDeselect;
  BaseEvent onMove;
  BaseEvent onSubmit;
  BaseEvent onCancel;

  // For the game logic to read; nothing here plays a sound.
  bool playClickSound = true;
  bool isOnDrag = false;

  void OnRemoveAllClickEvent() { onPointerClick.Clear(); }

  void OnPointerEnter(const ui::PointerEventData& data) override {
    onPointerEnter(gameObject(), data);
  }
  void OnPointerExit(const ui::PointerEventData& data) override {
    onPointerExit(gameObject(), data);
  }
  void OnPointerDown(const ui::PointerEventData& data) override {
    onPointerDown(gameObject(), data);
  }
  void OnPointerUp(const ui::PointerEventData& data) override { onPointerUp(gameObject(), data); }
  void OnPointerClick(const ui::PointerEventData& data) override;
  void OnInitializePotentialDrag(const ui::PointerEventData& data) override {
    onInitializePotentialDrag(gameObject(), data);
  }
  void OnBeginDrag(const ui::PointerEventData& data) override;
  void OnDrag(const ui::PointerEventData& data) override;
  void OnEndDrag(const ui::PointerEventData& data) override;
  void OnDrop(const ui::PointerEventData& data) override { onDrop(gameObject(), data); }
  void OnScroll(const ui::PointerEventData& data) override;
  void OnUpdateSelected(const ui::BaseEventData& data) override {
    onUpdateSelected(gameObject(), data);
  }
  void OnSelect(const ui::BaseEventData& data) override { onSelect(gameObject(), data); }
  void OnDeselect(const ui::BaseEventData& data) override { onDeselect(gameObject(), data); }
  void OnMove(const ui::AxisEventData& data) override { onMove(gameObject(), data); }
  void OnSubmit(const ui::BaseEventData& data) override { onSubmit(gameObject(), data); }
  void OnCancel(const ui::BaseEventData& data) override { onCancel(gameObject(), data); }

 protected:
  // A copy starts without subscribers.
  void CopyFrom(const Component& source, const engine::CloneMap& copies) override;

 private:
  using Callback = void (ui::EventHandler::*)(const ui::PointerEventData&);

  template <class Event>
  void RaiseOrPassOn(const Event& event, ui::EventKind kind, Callback callback,
                     const ui::PointerEventData& data);
};
