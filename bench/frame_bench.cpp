/*
 * Checks that the cost of a frame grows in step with its load. The time per component, and per
 * waiting task, with 100,000 of them is divided by that with 100, and may be up to 3 times as
 * high. All trials share one host, so each clears away what it made before it returns.
 */
#include <benchmark/benchmark.h>

#include "comparison.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/scene.h"
#include "platform/tasks/task.h"
#include "platform/tasks/waits.h"
#include "support/packaged_settings.h"
#include "support/temp_folder.h"

namespace {

class Ticker : public engine::Component {
  void Update() override { benchmark::DoNotOptimize(++_ticks); }
  int _ticks = 0;
};

// The token is taken by value, so the suspended coroutine holds its own copy.
tasks::Task<> WaitFrameByFrame(tasks::CancellationToken token) {
  while (!token.isCancelled()) co_await tasks::NextFrame();
}

const bench::Suite kSuite("Frame", [] {
  const TempFolder folder;
  engine::Host host(
      {.dataPath = WithSettings(folder / "app"), .persistentDataPath = folder / "data"});

  const auto timeEachOf = [&](int count) {
    // One frame goes untimed, to keep the first frame of the new objects out of the figure.
    host.RunFrame();
    // 100,000 items get 20 frames and 100 items get 20,000, so either trial covers two million
    // item updates. The last division turns the time of a frame into that of one item.
    return bench::TimeEach(2'000'000 / count, [&] { host.RunFrame(); }) / count;
  };
  const auto components = [&](int count) {
    for (int i = 0; i < count; ++i) engine::GameObject::Create("Ticker")->AddComponent<Ticker>();
    const double each = timeEachOf(count);
    engine::Scene::Load([] {});
    host.RunFrame();
    return each;
  };
  const auto waitingTasks = [&](int count) {
    tasks::CancellationSource source;
    for (int i = 0; i < count; ++i) WaitFrameByFrame(source.token()).Forget();
    const double each = timeEachOf(count);
    source.Cancel();
    // The loops look at the token only when a frame resumes them, so they need this one to end.
    host.RunFrame();
    return each;
  };

  bench::Compare(
      "A frame, per component, with 100,000", [&] { return components(100'000); }, "100",
      [&] { return components(100); }, 3, 7);
  bench::Compare(
      "A frame, per waiting task, with 100,000", [&] { return waitingTasks(100'000); }, "100",
      [&] { return waitingTasks(100); }, 3, 7);
});

}  // namespace
