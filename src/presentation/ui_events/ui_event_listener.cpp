/*
 * Finds or adds an object's listener and raises its click, drag and scroll events. The flag
 * isOnDrag spans a drag from its begin to its end and holds clicks back meanwhile.
 */
#include "presentation/ui_events/ui_event_listener.h"

using ui::EventKind;

engine::Ref<UIEventListener> UIEventListener::GetListener(
    const engine::Ref<engine::GameObject>& go) {
  if (!go) return nullptr;
  const auto listener = go->GetComponent<UIEventListener>();
  return listener ? listener : go->AddComponent<UIEventListener>();
}

template <class Event>
void UIEventListener::RaiseOrPassOn(const Event& event, EventKind kind, Callback callback,
                                    const ui::PointerEventData& data) {
  // The search starts at the parent: from this object it could find this same listener again and
  // never end.
  if (!event.empty()) {
    event(gameObject(), data);
  } else if (const auto above = FindFrom(transform()->parent(), kind)) {
    (*above.*callback)(data);
  }
}

void UIEventListener::OnPointerClick(const ui::PointerEventData& data) {
  if (!isOnDrag) onPointerClick(gameObject(), data);
}

void UIEventListener::OnBeginDrag(const ui::PointerEventData& data) {
  // Set even when a handler above takes the drag.
  isOnDrag = true;
  RaiseOrPassOn(onBeginDrag, EventKind::BeginDrag, &EventHandler::OnBeginDrag, data);
}

void UIEventListener::OnDrag(const ui::PointerEventData& data) {
  RaiseOrPassOn(onDrag, EventKind::Drag, &EventHandler::OnDrag, data);
}

void UIEventListener::OnEndDrag(const ui::PointerEventData& data) {
  isOnDrag = false;
  RaiseOrPassOn(onEndDrag, EventKind::EndDrag, &EventHandler::OnEndDrag, data);
}

void UIEventListener::OnScroll(const ui::PointerEventData& data) {
  RaiseOrPassOn(onScroll, EventKind::Scroll, &EventHandler::OnScroll, data);
}

void UIEventListener::CopyFrom(const Component& source, const engine::CloneMap&) {
  // Subscribers and isOnDrag are left out, so a copy made during a drag still accepts clicks.
  playClickSound = static_cast<const UIEventListener&>(source).playClickSound;
}
