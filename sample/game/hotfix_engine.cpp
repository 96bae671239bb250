#include <iostream>

#include "game/home_screen.h"
#include "game/releases.h"
#include "launch/hotfix/game_entry.h"

namespace {

// Where Keel enters the game.
struct HotfixEngine {
  static FrameWork::LaunchRecord LaunchGame(const runtime::Assembly* /*assembly*/) {
    std::cout << core::Format("sample game running: release {0} ({1})\n", sample::HotfixRelease(),
                              sample::DescribeHotfix())
              << std::flush;
    sample::ShowHomeScreen();

    // A game with more to do would complete the record in a later frame.
    auto launch = std::make_shared<AsyncCompleteOperation<bool>>();
    launch->SetComplete(true);
    return launch;
  }

  static void Update() {}
  static void LateUpdate() {}
  static void OnPauseStateChanged(bool /*paused*/) {}
  static void Destroy() {}
};

}  // namespace

KEEL_ASSEMBLY(types) { types.Add(FrameWork::DescribeEntry<HotfixEngine>()); }
