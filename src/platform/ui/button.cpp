/*
 * Picks a button's tint and moves the selection between buttons by where they lie on the screen. A
 * move looks for the nearest button ahead that a raycast at its centre would reach, and turns to
 * scroll views when there is none. The submit key passes the same reach test. The flags behind the
 * tint are set by the callbacks in the header and reset on disabling.
 */
#include "platform/ui/button.h"

#include <glm/geometric.hpp>

#include <limits>

#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace ui {
namespace {

constexpr float kPressedBrightness = 0.75f;
constexpr float kHighlightBrightness = 1.2f;

core::Vector2 CenterOf(const engine::Component& component) {
  const auto transform = RectOf(component);
  const Rect rect = transform ? transform->screenRect() : Rect();
  return (rect.min + rect.max) / 2.0f;
}

// Whether a click at its centre would come to it, and not to something that covers it.
bool IsWithinReach(const EventHandler& handler) {
  const auto events = EventSystem::current();
  if (!events) return false;
  PointerEventData pointer;
  pointer.position = CenterOf(handler);
  const auto hits = events->RaycastAll(pointer);
  return !hits.empty() &&
         EventHandler::FindFrom(hits.front()->transform(), EventKind::Select) == &handler;
}

template <class Handler>
engine::Ref<Handler> NearestTowards(core::Vector2 direction, core::Vector2 from) {
  engine::Ref<Handler> nearest;
  float shortest = std::numeric_limits<float>::max();
  for (const auto& handler : engine::GameObject::FindComponents<Handler>()) {
    // The test below means 60 degrees if the direction has length 1: towards {1, 0}, a way of {30,
    // 40} passes with 30 > 25. A way of zero fails with 0 > 0, which keeps a button from finding
    // itself.
    const core::Vector2 way = CenterOf(*handler) - from;
    // Up to 60 degrees to either side.
    const bool liesAhead = glm::dot(way, direction) > glm::length(way) / 2;
    if (!liesAhead || glm::length(way) >= shortest || !IsWithinReach(*handler)) continue;
    nearest = handler;
    shortest = glm::length(way);
  }
  return nearest;
}

}  // namespace

float Button::brightness() const {
  if (_isPressed) return kPressedBrightness;
  return _isHovered || _isSelected ? kHighlightBrightness : 1;
}

void Button::OnMove(const AxisEventData& axis) {
  const core::Vector2 center = CenterOf(*this);
  if (const auto button = NearestTowards<Button>(axis.moveVector, center)) {
    EventSystem::current()->Select(button->gameObject());
  } else if (const auto view = NearestTowards<ScrollRect>({0, 1}, center)) {
    view->OnMove(axis);
  }
}

void Button::OnSubmit(const BaseEventData&) {
  if (IsWithinReach(*this)) Press();
}

void Button::OnDisable() {
  const auto events = EventSystem::current();
  if (_isSelected && events) events->Select(nullptr);
  // Send skips disabled handlers, so a later pointer release or deselection could not clear these.
  _isHovered = _isPressed = _isSelected = false;
}

}  // namespace ui
