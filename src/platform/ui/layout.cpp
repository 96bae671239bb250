/*
 * Lines up the children of rows and columns and fits heights to their content. Arranging a group
 * reads and resizes its children and returns their total length, which the fitter uses as the
 * height of a column. Both run after each frame's updates, and RebuildLayout runs them at once for
 * a whole subtree.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <ranges>

#include "platform/ui/text.h"

namespace ui {

float LayoutGroup::Arrange() {
  const auto own = RectOf(*this);
  if (!own) return 0;
  const core::Vector2 room = own->rect().size();
  const int axis = direction == Direction::Row ? 0 : 1;

  std::vector<engine::Ref<RectTransform>> children;
  float length = 0;
  for (const auto& transform : own->children()) {
    const auto child = transform.As<RectTransform>();
    if (!child || !child->gameObject()->activeSelf()) continue;
    // Read before the anchors are joined: a stretched child owes part of its size to them, and
    // from then on sizeDelta alone has to hold it.
    core::Vector2 size = child->rect().size();
    child->anchorMin = child->anchorMax = child->pivot = FractionOf(childAlignment);
    if (const auto text = child->gameObject()->GetComponent<Text>(); text && axis == 1) {
      child->sizeDelta.x = room.x;
      size = {room.x, text->preferredHeight()};
    }
    child->sizeDelta = size;
    length += size[axis] + (children.empty() ? 0 : spacing);
    children.push_back(child);
  }

  // The first child is at the left or the top, and the y axis points up.
  if (axis == 1) std::ranges::reverse(children);
  const float fraction = FractionOf(childAlignment)[axis];
  // Positions count from the shared anchor. In an upper left column, heights 30 and 20 with
  // spacing 10 make 60: the lower child gets -60 + 20 = -40, the upper one -30 + 30 = 0.
  float start = -length * fraction;
  for (const auto& child : children) {
    child->anchoredPosition = {0, 0};
    child->anchoredPosition[axis] = start + child->sizeDelta[axis] * fraction;
    start += child->sizeDelta[axis] + spacing;
  }
  return length;
}

void LayoutGroup::CopyFrom(const Component& source, const engine::CloneMap&) {
  const auto& other = static_cast<const LayoutGroup&>(source);
  direction = other.direction;
  childAlignment = other.childAlignment;
  spacing = other.spacing;
}

void ContentSizeFitter::SetLayoutVertical() {
  const auto own = RectOf(*this);
  const auto group = gameObject()->GetComponent<LayoutGroup>();
  const auto text = gameObject()->GetComponent<Text>();
  const bool isColumn = group && group->direction == LayoutGroup::Direction::Column;
  if (!own || !(isColumn || text)) return;
  const float height = isColumn ? group->Arrange() : text->preferredHeight();
  // Adding the difference also suits stretched anchors: a sizeDelta of -20 that yields a height of
  // 80 becomes 0 for a height of 100. Children hang from the group's anchor point, so they stay
  // lined up.
  own->sizeDelta.y += height - own->rect().size().y;
}

void RebuildLayout(const RectTransform& root) {
  // From the inside out: an outer size follows from the inner ones.
  const auto components = root.gameObject()->GetComponentsInChildren<engine::Component>();
  for (const auto& component : std::views::reverse(components)) {
    if (const auto fitter = component.As<ContentSizeFitter>()) fitter->SetLayoutVertical();
    if (const auto group = component.As<LayoutGroup>()) group->Arrange();
  }
}

}  // namespace ui
