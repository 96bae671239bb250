/*
 * Builds an object tree around a video play controller so that a test can drive playback and read
 * back what is on screen. Build creates the objects, adds the controller and runs the caller's
 * adjustments in one scene step; Shown then derives the visible layers from the same objects.
 * Build has to run before Shown or the object references are used, since they are filled only
 * there.
 */
#pragma once

#include "foundation/events/event_manager.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"
#include "presentation/video/video_play_controller.h"
#include "support/engine_fixture.h"
#include "support/scripted_decoder.h"

// The objects that a VideoPlayController needs, with a decoder that the test controls.
class VideoScene : public EngineFixture {
 protected:
  VideoScene() {
    EventManager::Register("VideoPlayError", [this] { ++errorBroadcasts; });
  }

  // `configure` runs before anything wakes.
  template <class Controller = VideoPlayController>
  void Build(const std::function<void()>& configure = [] {}) {
    engine::Scene::BuildTogether([&] {
      BuildObjects();
      // Set before `configure` runs, so that the callback can already reach the controller through
      // this member.
      controller = object->AddComponent<Controller>();
      configure();
    });
  }

  template <class Controller = VideoPlayController>
  void BuildWithoutSplash() {
    Build<Controller>([this] { controller->showSplashScreen = false; });
  }

  // What a person sees, from the back to the front.
  [[nodiscard]] std::string Shown() const {
    std::string shown = player->target->isActiveAndEnabled() ? "video " : "";
    // The names must match those given in BuildObjects. A layer counts only if its parents are
    // active too.
    for (const std::string name : {"MaskBg", "bgBlack", "SplashBg"}) {
      if (object->transform()->Find(name)->gameObject()->activeInHierarchy()) shown += name + ' ';
    }
    // Drops the trailing space. When nothing is shown, size() - 1 wraps round to the largest value
    // and substr still gives an empty string.
    return shown.substr(0, shown.size() - 1);
  }

  static engine::KeyValueStore& keys() { return engine::KeyValueStore::Persistent(); }

  const std::filesystem::path packagedVideo = appFolder / "StreamingAssets/CG.mp4";
  const std::filesystem::path downloadedVideo = dataFolder / "CG/PV.mp4";
  ScriptedDecoder decoder;
  int errorBroadcasts = 0;
  engine::Ref<engine::GameObject> object;
  engine::Ref<VideoPlayController> controller;
  engine::Ref<video::VideoPlayer> player;
  engine::Ref<ui::RawImage> splash;

 private:
  void BuildObjects() {
    object =
        engine::GameObject::Create("UIVideo", engine::GameObject::Create("UIRoot")->transform());
    const auto child = [&](const char* name) {
      return engine::GameObject::Create(name, object->transform());
    };
    const auto screen = child("Screen");
    player = screen->AddComponent<video::VideoPlayer>();
    player->target = screen->AddComponent<ui::RawImage>();
    child("MaskBg");
    child("bgBlack");
    splash = child("SplashBg")->AddComponent<ui::RawImage>();
  }
};
