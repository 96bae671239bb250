/*
 * Builds the start scene in the callback given to Scene::Load: the interface root, then the
 * opening beneath it if wanted, and last the launcher, so that the interface objects exist before
 * the launcher's components are added.
 */
#include "player/start_scene.h"

#include "launch/config/launch_config.h"
#include "launch/host/game_launcher.h"
#include "launch/window/ui_root.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "player/opening.h"

namespace player {
namespace {

void CreateLauncher() {
  const auto launcher = engine::GameObject::Create("Launcher");
  launcher->AddComponent<LaunchConfig>();
  launcher->AddComponent<GameLauncher>();
}

}  // namespace

void LoadStartScene(bool withOpening) {
  engine::Scene::Load([withOpening] {
    const auto uiRoot = CreateUIRoot();
    if (withOpening) CreateOpening(uiRoot);
    CreateLauncher();
  });
}

}  // namespace player
