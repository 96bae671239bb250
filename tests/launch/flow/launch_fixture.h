/*
 * Runs the launch inside the test process, against a local server that offers a published release
 * and a scripted reply to the version check. The constructor prepares files and reply, a test may
 * change them through Publish and SetReply, and Begin then loads the scene. After that the Await
 * methods step frames until the game is enabled or a box is up, while TextAt and Press work the
 * interface by object path.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "launch/config/launch_config.h"
#include "launch/host/game_engine.h"
#include "launch/host/game_launcher.h"
#include "launch/window/ui_root.h"
#include "platform/engine/scene.h"
#include "platform/engine/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/build_folder.h"
#include "support/engine_fixture.h"
#include "support/java_side.h"
#include "support/release_publisher.h"
#include "support/scripted_server.h"

// A client in this process, with release 1 shipped and published. Nothing runs before Begin.
class Launch : public EngineFixture {
 protected:
  // The recording game replaces the Hotfix assembly before Ship, so both the shipped and the
  // published release hold it.
  Launch() {
    release.assets[kCode + "Hotfix.dll.bytes"] =
        ReadText(BuildFolder() / "tests/launch/flow/Hotfix.dll.bytes");
    publisher.Ship(release, appFolder);
    publisher.Trust();
    Publish("1");
    server.ServeFolder(folder / "site");
    SetReply(core::Json::object());
    engine::Settings::Override("patchServerUrl", server.Url("/version"));
  }

  PublishedFiles Publish(std::string version) {
    release.version = std::move(version);
    return publisher.Publish(release, folder / "site" / ReleasePublisher::kDistributionPath);
  }

  // The host is written last, so a res_url in the given reply is overwritten.
  void SetReply(core::Json reply) {
    reply["res_url"] = server.Url();
    server.On("/version", {{.body = core::WriteJson(reply)}});
  }

  // The UI root is created first, because the launcher's load stops at once without it.
  static void Begin() {
    engine::Scene::Load([] {
      CreateUIRoot();
      Spawn<LaunchConfig>()->gameObject()->AddComponent<GameLauncher>();
    });
  }

  void AwaitGame() {
    StepUntil([] { return GameEngine::instance()->isEnabled(); });
  }

  // Whether the game started, rather than a box coming up.
  bool AwaitGameOrBox() {
    StepUntil([] {
      return GameEngine::instance()->isEnabled() || engine::GameObject::Find("Buttons/btn_ok");
    });
    return GameEngine::instance()->isEnabled();
  }

  // A missing object reads as an empty text, so a test fails at its comparison and not on a null
  // object.
  static std::string TextAt(const std::string& path) {
    const auto object = engine::GameObject::Find(path);
    return object ? object->GetComponent<ui::Text>()->text : "";
  }

  std::string AwaitBox() {
    StepUntil([] { return !!engine::GameObject::Find("Buttons/btn_ok"); });
    return TextAt("Viewport/Content/Notice");
  }

  static void Press(const std::string& button) {
    engine::GameObject::Find(button)->GetComponent<ui::Button>()->Press();
  }

  const std::string kCode = "Assets/RawResources/HotFix/";
  JavaSide java;
  ReleasePublisher publisher;
  TestRelease release = TestRelease::FromFolder("1", BuildFolder() / "sample/assets-1");
  ScriptedServer server;
};
