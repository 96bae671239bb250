/*
 * Builds the root of the interface, on which GameUpdaterWindow::CreateInUIRoot relies for the path
 * "UIRoot/Root".
 */
#include "launch/window/ui_root.h"

#include <algorithm>

#include "platform/engine/layers.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

engine::Ref<engine::GameObject> CreateUIRoot() {
  const auto root = ui::CreateElement("UIRoot", nullptr);
  root->KeepAcrossScenes();
  root->AddComponent<ui::CanvasScaler>();
  root->AddComponent<ui::EventSystem>();
  ui::CreateElement("Root", root);
  const auto camera = engine::GameObject::Create("Camera", root->transform());
  // A negative number is no usable layer, so it becomes layer 0. Canvas and camera share the
  // layer.
  root->layer = camera->layer = std::max(engine::LayerNumber("UI"), 0);

  const auto canvas = root->AddComponent<ui::Canvas>();
  canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera->AddComponent<rendering::Camera>();
  return root;
}
