#include "launch/hotfix/game_entry.h"
#include "platform/tasks/task.h"
#include "platform/tasks/waits.h"

namespace {

// Hands each entry to the test, which may throw from it.
void Tell(const char* entry) {
  static const auto* listener = core::Type::Find("GameProbe")->FindStaticMethod("Hear");
  listener->AsDelegate<void(const char*)>()(entry);
}

struct HotfixEngine {
  static FrameWork::LaunchRecord LaunchGame(const runtime::Assembly*) {
    Tell("launch");
    auto launch = std::make_shared<AsyncCompleteOperation<bool>>();
    Finish(launch).Forget();
    return launch;
  }
  // The rest of the launch, in a coroutine that nobody awaits, as a game has it.
  static tasks::Task<> Finish(FrameWork::LaunchRecord launch) {
    Tell("launching");
    co_await tasks::NextFrame();
    Tell("launched");
    launch->SetComplete(false);
  }
  static void Update() { Tell("update"); }
  static void LateUpdate() { Tell("late"); }
  static void OnPauseStateChanged(bool paused) { Tell(paused ? "pause" : "resume"); }
  static void Destroy() { Tell("destroy"); }
};

}  // namespace

KEEL_ASSEMBLY(types) { types.Add(FrameWork::DescribeEntry<HotfixEngine>()); }
