#include "player/start_scene.h"

#include "launch/config/launch_config.h"
#include "launch/host/game_launcher.h"
#include "launch/window/ui_root.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace player {
namespace {

void CreateLauncher() {
  const auto launcher = engine::GameObject::Create("Launcher");
  launcher->AddComponent<LaunchConfig>();
  launcher->AddComponent<GameLauncher>();
}

}  // namespace

void LoadStartScene() {
  engine::Scene::Load([] {
    CreateUIRoot();
    CreateLauncher();
  });
}

}  // namespace player
