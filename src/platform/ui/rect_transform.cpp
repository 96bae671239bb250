/*
 * Computes where elements lie from anchors, pivot, offset and size. A rectangle is found by
 * recursion through the parents up to the canvas, anew on each call, and is in canvas units from
 * the canvas's lower left corner. Multiplying by the canvas's scale factor gives pixels, and
 * dividing leads back.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/screen.h"
#include "platform/ui/canvas.h"

namespace ui {

Placement Placement::Fill(float left, float bottom, float right, float top) {
  // With a centred pivot, left 10 and right 30 in a width of 200 give an offset of -10 and a
  // sizeDelta of -40, thus the span from 10 to 170.
  return {.anchorMin = {0, 0},
          .anchorMax = {1, 1},
          .anchoredPosition = {(left - right) / 2, (bottom - top) / 2},
          .sizeDelta = {-left - right, -bottom - top}};
}

Placement Placement::At(core::Vector2 anchor, core::Vector2 offset, core::Vector2 size) {
  return {anchor, anchor, anchor, offset, size};
}

Placement Placement::Row(float anchor, float offset, float height, float margin) {
  return {{0, anchor}, {1, anchor}, {0.5f, anchor}, {0, offset}, {-2 * margin, height}};
}

Rect RectTransform::rect() const {
  // A canvas ignores its own placement and ends the recursion.
  if (const auto canvas = gameObject()->GetComponent<Canvas>()) {
    const engine::Resolution screen = engine::Screen::resolution();
    return {.max = core::Vector2(screen.width, screen.height) / canvas->scaleFactor()};
  }
  const auto above =
      parent() ? parent()->gameObject()->GetComponentInParent<RectTransform>() : nullptr;
  const Rect outer = above ? above->rect() : Rect();
  const core::Vector2 shift = outer.min + anchoredPosition + core::Vector2(localPosition);
  // With both anchors and the pivot at 0.5, a size of 50 in an outer span from 0 to 200 runs from
  // 75 to 125.
  return {shift + anchorMin * outer.size() - sizeDelta * pivot,
          shift + anchorMax * outer.size() + sizeDelta * (1.0f - pivot)};
}

Rect RectTransform::screenRect() const {
  const Rect own = rect();
  return {own.min * scaleFactor(), own.max * scaleFactor()};
}

core::Vector2 RectTransform::ScreenPointToLocalPoint(core::Vector2 point) const {
  const Rect own = rect();
  // The result is relative to the pivot, in canvas units: at scale 2, pixel 300 is the centre of a
  // span from 100 to 200 and gives 0.
  return point / scaleFactor() - (own.min + pivot * own.size());
}

void RectTransform::SetInsetAndSizeFromTop(float inset, float size) {
  anchorMin.y = anchorMax.y = 1;
  sizeDelta.y = size;
  // Puts the top edge at the inset whatever the pivot: inset 10, size 40 and pivot 0.5 give -30,
  // so the edges are 10 and 50 below the parent's top.
  anchoredPosition.y = -inset - size * (1 - pivot.y);
}

void RectTransform::CopyFrom(const Component& source, const engine::CloneMap& copies) {
  Transform::CopyFrom(source, copies);
  Placement::operator=(static_cast<const RectTransform&>(source));
}

float RectTransform::scaleFactor() const {
  const auto canvas = gameObject()->GetComponentInParent<Canvas>();
  return canvas ? canvas->scaleFactor() : 1;
}

engine::Ref<engine::GameObject> CreateElement(std::string name,
                                              const engine::Ref<engine::GameObject>& parent,
                                              const Placement& placement) {
  const auto element = engine::GameObject::Create<RectTransform>(
      std::move(name), parent ? parent->transform() : nullptr);
  // Assigns just the placement part, so the parent set on creation stays.
  static_cast<Placement&>(*element->GetComponent<RectTransform>()) = placement;
  return element;
}

engine::Ref<RectTransform> RectOf(const engine::Component& component) {
  return component.transform().As<RectTransform>();
}

}  // namespace ui
