#pragma once

#include "launch/window/ui_root.h"
#include "platform/engine/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

// A scene with "UIRoot" on a screen of the design's size, where a unit is a pixel.
class UiFixture : public EngineFixture {
 protected:
  using Object = engine::Ref<engine::GameObject>;

  UiFixture() { engine::Screen::SetResolution({1920, 1080}, false); }

  // An image, placed from the lower left corner of its parent.
  static Object AddPanel(const Object& parent, core::Vector2 corner, core::Vector2 size) {
    const Object panel =
        ui::CreateElement("Panel", parent, ui::Placement::At({0, 0}, corner, size));
    panel->AddComponent<ui::Image>();
    return panel;
  }

  static ui::Rect ScreenRectOf(const Object& object) {
    return object->GetComponent<ui::RectTransform>()->screenRect();
  }

  void Drag(core::Vector2 from, core::Vector2 to) {
    input->MovePointer(from);
    input->PressPointer();
    input->MovePointer(to);
    input->ReleasePointer();
  }

  void Click(const Object& object) {
    const ui::Rect rect = ScreenRectOf(object);
    Drag((rect.min + rect.max) / 2.0f, (rect.min + rect.max) / 2.0f);
  }

  const Object uiRoot = CreateUIRoot();
  const Object root = engine::GameObject::Find("UIRoot/Root");
  const engine::Ref<ui::EventSystem> input = ui::EventSystem::current();
};
