#include "player/start_scene.h"

#include "launch/config/launch_config.h"
#include "launch/host/game_launcher.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace player {
namespace {

using engine::GameObject;

void BuildUiRoot() {
  const auto uiRoot = GameObject::Create("UIRoot");
  GameObject::Create("Root", uiRoot->transform());
  GameObject::Create("Camera", uiRoot->transform());
}

void BuildLauncher() {
  const auto launcher = GameObject::Create("Launcher");
  launcher->AddComponent<LaunchConfig>();
  launcher->AddComponent<GameLauncher>();
}

}  // namespace

void LoadStartScene() {
  engine::Scene::Load([] {
    BuildUiRoot();
    BuildLauncher();
  });
}

}  // namespace player
