#include <iostream>

#include "launch/host/game_engine.h"
#include "launch/hotfix/game_entry.h"
#include "platform/packages/package_manager.h"

namespace {

// Reads an asset of the release that has just been brought up to date, then lets the game begin.
tasks::Task<> ReadNews(FrameWork::LaunchRecord launch) {
  const auto news = packages::PackageManager::defaultPackage()->LoadTextAsset("news.txt");
  co_await news->Completion();
  if (news->succeeded()) {
    std::cout << "news: " << news->textAsset()->text() << std::flush;
  } else {
    std::cout << "no news: " << news->error() << std::endl;
  }
  launch->SetComplete(true);
}

}  // namespace

struct HotfixEngine {
  static FrameWork::LaunchRecord LaunchGame(const runtime::Assembly*) {
    auto launch = std::make_shared<AsyncCompleteOperation<bool>>();
    ReadNews(launch).Forget();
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
