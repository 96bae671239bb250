#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/ui/layout.h"

namespace ui {
namespace {

constexpr float kStep = 60;

}  // namespace

bool ScrollRect::Handles(EventKind kind) const {
  return (kind >= EventKind::BeginDrag && kind <= EventKind::EndDrag) ||
         kind == EventKind::Scroll || kind == EventKind::Select;
}

void ScrollRect::OnDrag(const PointerEventData& pointer) {
  if (!content) return;
  ScrollBy(content->ScreenPointToLocalPoint(pointer.position).y -
           content->ScreenPointToLocalPoint(pointer.position - pointer.delta).y);
}

void ScrollRect::OnScroll(const PointerEventData& pointer) {
  ScrollBy(-pointer.scrollDelta.y * kStep);
}

void ScrollRect::OnMove(const AxisEventData& axis) { ScrollBy(-axis.moveVector.y * kStep); }

void ScrollRect::CopyFrom(const Component& source, const engine::CloneMap& copies) {
  content = copies(static_cast<const ScrollRect&>(source).content);
  scrollbarHandle = copies(static_cast<const ScrollRect&>(source).scrollbarHandle);
}

void ScrollRect::ScrollBy(float distance) {
  const auto viewport = content ? content->parent().As<RectTransform>() : nullptr;
  if (!viewport) return;
  RebuildLayout(*content);
  const Rect view = viewport->rect();
  const Rect all = content->rect();
  const float hidden = std::max(all.size().y - view.size().y, 0.0f);
  const float before = all.max.y - view.max.y;
  const float above = std::clamp(before + distance, 0.0f, hidden);
  content->anchoredPosition.y += above - before;

  if (!scrollbarHandle) return;
  scrollbarHandle->gameObject()->SetActive(hidden > 0);
  if (hidden == 0) return;
  scrollbarHandle->anchorMax.y = 1 - above / all.size().y;
  scrollbarHandle->anchorMin.y = (hidden - above) / all.size().y;
}

}  // namespace ui
