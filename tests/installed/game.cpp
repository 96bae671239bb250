#include <iostream>

#include "launch/host/game_engine.h"
#include "launch/hotfix/game_entry.h"

struct HotfixEngine {
  static FrameWork::LaunchRecord LaunchGame(const runtime::Assembly*) {
    auto launch = std::make_shared<AsyncCompleteOperation<bool>>();
    launch->SetComplete(true);
    return launch;
  }
  static void Update() {
    if (GameEngine::instance()->isEnabled())
      std::cout << "a frame of the outside game" << std::endl;
  }
  static void LateUpdate() {}
  static void OnPauseStateChanged(bool) {}
  static void Destroy() {}
};

KEEL_ASSEMBLY(types) { types.Add(FrameWork::DescribeEntry<HotfixEngine>()); }
