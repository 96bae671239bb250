#include <CLI/CLI.hpp>

#include <iostream>

#include "launch/config/launch_config.h"
#include "launch/host/game_launcher.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/scene.h"

int main(int argc, char** argv) {
  engine::ApplicationInfo info{.commandLine = {argv, argv + argc}};
  int frames = 1;
  CLI::App options("Runs a Keel application on the desktop.");
  options.add_option("--app", info.dataPath, "The packaged data")->required();
  options.add_option("--data", info.persistentDataPath, "The persistent data folder")->required();
  options.add_option("--frames", frames, "How many frames to run");
  CLI11_PARSE(options, argc, argv);

  const auto printing = engine::Console::onMessageThreaded().Subscribe(
      [](std::string_view message, std::string_view, engine::LogType) {
        std::cerr << message << '\n';
      });
  engine::Host host(info);
  engine::Scene::Load([] {
    const auto launcher = engine::GameObject::Create("Launcher");
    launcher->AddComponent<LaunchConfig>();
    launcher->AddComponent<GameLauncher>();
  });
  for (int frame = 0; frame < frames; ++frame) host.RunFrame();
}
