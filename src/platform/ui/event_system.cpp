/*
 * Turns pointer and key input into callbacks on the frontmost object that takes them, or on its
 * nearest ancestor that does. A press fixes three targets at once, for the press, a possible drag
 * and the selection; moves and the release then work with these rather than search again. State is
 * changed before the related callbacks are sent, so a callback that calls back into the system
 * meets the new state.
 */
#include "platform/ui/event_system.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <utility>

#include "platform/engine/console.h"
#include "platform/ui/canvas.h"

namespace ui {
namespace {

using engine::GameObject;
using engine::Ref;

constexpr float kDragThreshold = 10;

// Calls every enabled handler on the object, whether or not Handles names the event, and ignores a
// null object. The check comes just before each call, as an earlier callback may have disabled a
// later handler.
template <class Data>
void Send(const Ref<GameObject>& object, void (EventHandler::*callback)(const Data&),
          const Data& data = Data()) {
  if (!object) return;
  for (const auto& handler : object->GetComponents<EventHandler>()) {
    if (handler && handler->isActiveAndEnabled())
      engine::Guarded([&] { (*handler.*callback)(data); });
  }
}

}  // namespace

Ref<EventHandler> EventHandler::FindFrom(Ref<engine::Transform> start, EventKind kind) {
  for (; start; start = start->parent()) {
    for (const auto& handler : start->gameObject()->GetComponents<EventHandler>()) {
      if (handler->isActiveAndEnabled() && handler->Handles(kind)) return handler;
    }
  }
  return nullptr;
}

std::vector<Ref<GameObject>> EventSystem::RaycastAll(const PointerEventData& pointer) const {
  std::vector<Ref<GameObject>> hits;
  for (const VisibleGraphic& visible : VisibleGraphics()) {
    if (visible.graphic->raycastTarget && visible.rect.Contains(pointer.position) &&
        visible.clip.Contains(pointer.position)) {
      hits.push_back(visible.graphic->gameObject());
    }
  }
  // The graphics come from back to front, while callers take the first hit as the frontmost. An
  // object with two graphics under the pointer is listed twice.
  std::ranges::reverse(hits);
  return hits;
}

void EventSystem::MovePointer(core::Vector2 position) {
  _pointer.delta = position - _pointer.position;
  _pointer.position = position;

  if (const auto under = TargetUnderPointer(EventKind::PointerEnter); under != _hovered) {
    Send(std::exchange(_hovered, under), &EventHandler::OnPointerExit, _pointer);
    Send(under, &EventHandler::OnPointerEnter, _pointer);
  }

  // The distance counts from the point of the press, not from the last move: pressed at {100,
  // 100}, the pointer starts a drag at {106, 108}, exactly 10 away.
  if (_dragged && !_isDragging && glm::distance(position, _pressedAt) >= kDragThreshold) {
    _isDragging = true;
    // Dragging a list by one of its buttons does not click the button.
    if (_pressed != _dragged)
      Send(std::exchange(_pressed, nullptr), &EventHandler::OnPointerUp, _pointer);
    Send(_dragged, &EventHandler::OnBeginDrag, _pointer);
  }
  // The move that starts a drag sends both callbacks, first the beginning and then the drag
  // itself.
  if (_isDragging) Send(_dragged, &EventHandler::OnDrag, _pointer);
}

void EventSystem::PressPointer() {
  _pressedAt = _pointer.position;
  _isDragging = false;
  _pressed = TargetUnderPointer(EventKind::PointerDown);
  _dragged = TargetUnderPointer(EventKind::Drag);
  // A press where nothing can be selected passes null, which clears the selection.
  Select(TargetUnderPointer(EventKind::Select));
  Send(_pressed, &EventHandler::OnPointerDown, _pointer);
  Send(_dragged, &EventHandler::OnInitializePotentialDrag, _pointer);
}

void EventSystem::ReleasePointer() {
  const auto pressed = std::exchange(_pressed, nullptr);
  const auto dragged = std::exchange(_dragged, nullptr);
  Send(pressed, &EventHandler::OnPointerUp, _pointer);
  // A click needs the release to be over the object that took the press. After a drag has
  // cancelled the press, this is null and nothing is sent.
  if (pressed == TargetUnderPointer(EventKind::PointerClick))
    Send(pressed, &EventHandler::OnPointerClick, _pointer);
  if (!std::exchange(_isDragging, false)) return;
  // The drop target hears of the drop before the dragged object learns that the drag has ended.
  Send(TargetUnderPointer(EventKind::Drop), &EventHandler::OnDrop, _pointer);
  Send(dragged, &EventHandler::OnEndDrag, _pointer);
}

void EventSystem::Scroll(core::Vector2 notches) {
  PointerEventData data = _pointer;
  data.scrollDelta = notches;
  Send(TargetUnderPointer(EventKind::Scroll), &EventHandler::OnScroll, data);
}

void EventSystem::Select(const Ref<GameObject>& object) {
  if (object == _selected) return;
  Send(std::exchange(_selected, object), &EventHandler::OnDeselect);
  Send(object, &EventHandler::OnSelect);
}

void EventSystem::Move(core::Vector2 direction) {
  AxisEventData data;
  data.moveVector = direction;
  Send(_selected, &EventHandler::OnMove, data);
}

void EventSystem::Submit() { Send(_selected, &EventHandler::OnSubmit); }

void EventSystem::Cancel() { Send(_selected, &EventHandler::OnCancel); }

void EventSystem::OnDisable() {
  // Disabling an older system leaves the newer one current. When the current one goes, no other
  // takes its place until one is enabled.
  if (_current == this) _current = nullptr;
}

void EventSystem::Update() { Send(_selected, &EventHandler::OnUpdateSelected); }

// Just the frontmost hit and its ancestors are asked, so a graphic without a handler still blocks
// what lies behind it.
Ref<GameObject> EventSystem::TargetUnderPointer(EventKind kind) const {
  const auto hits = RaycastAll(_pointer);
  const auto handler =
      hits.empty() ? nullptr : EventHandler::FindFrom(hits.front()->transform(), kind);
  return handler ? handler->gameObject() : nullptr;
}

}  // namespace ui
