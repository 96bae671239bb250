#include "launch/host/game_engine.h"
#include "launch/version/patch_config.h"
#include "platform/engine/application.h"
#include "platform/engine/screen.h"
#include "platform/ui/canvas.h"

void GameEngine::SetCameraOverlayMode(bool overlayMode) {
  const auto root = engine::GameObject::Find("UIRoot");
  if (!root) return;
  const auto cameraObject = root->transform()->Find("Camera")->gameObject();
  if (const auto reply = PatchConfig::patchInfo(); reply && reply->HasSwitch("overlay_disable "))
    overlayMode = false;
  const auto canvas = root->GetComponent<ui::Canvas>();
  if (!canvas) return;

  cameraObject->SetActive(!overlayMode);
  canvas->renderMode =
      overlayMode ? ui::RenderMode::ScreenSpaceOverlay : ui::RenderMode::ScreenSpaceCamera;
  if (!overlayMode) canvas->worldCamera = cameraObject->GetComponent<rendering::Camera>();
}

void GameEngine::LoadQualitySettings() {
  constexpr int kLines = 1080;
  constexpr int kFrameRate = 45;
  engine::Console::Log(core::Format("platform {0}, target resolution {1}",
                                    engine::Application::info().platform, "(1920, 1080)"));
  const engine::Resolution screen = engine::Screen::resolution();
  engine::Screen::SetResolution(
      {screen.height == 0 ? 0 : screen.width * kLines / screen.height, kLines}, true);
  engine::Application::targetFrameRate = kFrameRate;
  engine::Console::Log(
      core::Format("fps {0}, resolution {1}", kFrameRate, engine::Screen::resolution()));
}
