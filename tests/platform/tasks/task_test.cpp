/*
 * Drives coroutines frame by frame through the engine fixture and checks when they resume, who
 * receives their errors and when their locals are released. A Task runs at once up to its first
 * wait, whereas a Routine waits until an owner, a group or an awaiting coroutine starts it. Step
 * advances the frames, Await runs them until a task ends, and the console collects errors that
 * reached nobody. Many tests record progress in a trace string, so the order of its letters is the
 * order of events.
 */
#include "platform/core/scope_exit.h"
#include "platform/engine/time.h"
#include "platform/tasks/error_scope.h"
#include "platform/tasks/routine.h"
#include "platform/tasks/run_on_thread.h"
#include "platform/tasks/tween.h"
#include "support/allocations.h"
#include "support/engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using tasks::NextFrame;
using tasks::Routine;
using tasks::Task;
using tasks::TimeMode;
using testing::ElementsAre;
using testing::IsEmpty;

using Tasks = EngineFixture;

// With zero frames it finishes without suspending. A negative value throws only after the frames
// have passed, so the same helper gives both immediate and late errors.
Task<int> After(int frames, int value, tasks::CancellationToken token = {}) {
  while (frames-- > 0) co_await NextFrame(token);
  if (value < 0) throw core::ArgumentError("negative");
  co_return value;
}

Task<> Wait(std::chrono::milliseconds time, TimeMode mode) { co_await tasks::Delay(time, mode); }

// Writes 's' at each step, and 'x' when its locals are released.
Routine Steps(std::string* trace, int count) {
  // The guard lives in the coroutine frame, so 'x' is written both when the loop ends and when a
  // suspended coroutine is destroyed. The string must outlive the coroutine.
  const core::ScopeExit onExit([trace] { *trace += 'x'; });
  for (int step = 0; step < count; ++step) {
    *trace += 's';
    co_await NextFrame();
  }
}

TEST_F(Tasks, RunEagerlyAndContinueInTheFrameTheirChildEnds) {
  EXPECT_EQ(After(0, 1).Result(), 1);
  // A coroutine lambda called on the spot must not capture: the closure dies at the end of this
  // statement while the coroutine is still suspended. The lambdas below take what they need as
  // parameters, which are kept in the coroutine frame.
  const auto sum = []() -> Task<int> {
    const int first = co_await After(1, 2);
    co_return first + co_await After(1, 3);
  }();
  // This step ends the first child and begins the second in the same frame. Were the parent
  // resumed a frame late, two steps would not be enough for 2 + 3.
  Step();
  EXPECT_FALSE(sum.isDone());
  Step();
  EXPECT_EQ(sum.Result(), 5);
}

TEST_F(Tasks, AWaitBegunInAnUpdateEndsInTheNextFrame) {
  struct Starter : engine::Component {
    void Start() override { task = After(1, 1); }
    std::optional<Task<int>> task;
  };
  const auto starter = Spawn<Starter>();
  Step();
  // Start runs inside the first Step, so its wait must not be ended by that same frame.
  EXPECT_FALSE(starter->task->isDone());
  Step();
  EXPECT_TRUE(starter->task->isDone());
}

TEST_F(Tasks, OnlyAnErrorThatNobodyAwaitsIsLogged) {
  tasks::CancellationSource source;
  After(5, 1, source.token()).Forget();
  const auto cancelled = After(5, 1, source.token());
  source.Cancel();
  // Cancel only marks the waiters; they end when the next frame resumes them.
  EXPECT_FALSE(cancelled.isDone());
  Step();
  EXPECT_THROW(cancelled.Result(), tasks::OperationCanceledError);
  EXPECT_THROW(Await(After(1, -1)), core::ArgumentError);
  // Nothing is logged so far: the forgotten task was merely cancelled, and the ArgumentError went
  // to its awaiter.
  EXPECT_THAT(console.all(), IsEmpty());

  After(1, -1).Forget();
  Step();
  EXPECT_THAT(console.exceptions(), ElementsAre("ArgumentError: negative"));
}

Task<> Fail(int frames, const char* why) {
  while (frames-- > 0) co_await NextFrame();
  throw core::Error(why);
}

// A launch's coroutine, and one that it starts once it has been resumed.
Task<> Launch() {
  Fail(2, "second").Forget();
  co_await NextFrame();
  Fail(0, "first").Forget();
}

TEST_F(Tasks, AnErrorScopeCatchesTheFirstErrorOfWhatItStartedAndNothingElse) {
  {
    const tasks::ErrorScope scope;
    // Launch starts "second" at once but "first" only after a frame, when Run has long returned.
    // The scope must therefore follow the coroutine through its resumption.
    scope.Run([] { Launch().Forget(); });
    tasks::CancellationSource source;
    scope.Run([&] { After(1, 1, source.token()).Forget(); });
    source.Cancel();
    // Started while the scope is alive but not through Run, so its error goes to the console.
    Fail(1, "outside").Forget();
    scope.Run([] { Fail(3, "late").Forget(); });
    EXPECT_FALSE(scope.error());
    Step();
    ASSERT_TRUE(scope.error());
    // "first" is thrown in this step and is kept. The cancelled task ends in the same step, but a
    // cancellation is neither kept nor logged.
    EXPECT_EQ(core::ErrorReport::Of(scope.error()).summary, "Error: first");
    EXPECT_THAT(console.exceptions(), ElementsAre("Error: outside"));
    Step();
    // The scope already holds an error, so the next one is logged instead of being lost.
    EXPECT_THAT(console.exceptions(), ElementsAre("Error: outside", "Error: second"));
  }
  Step();
  // "late" was started through Run but throws after the scope is gone, so it falls back to the
  // console.
  EXPECT_THAT(console.exceptions(), ElementsAre("Error: outside", "Error: second", "Error: late"));
}

TEST_F(Tasks, DelaysFollowTheirClock) {
  engine::Time::setTimeScale(0.5f);
  const auto unscaled = Wait(100ms, TimeMode::Unscaled);
  const auto scaled = Wait(100ms, TimeMode::Scaled);
  for (int frame = 1; frame <= 10; ++frame) {
    Step();
    // A frame lasts 20 ms here, so 100 ms take 5 unscaled frames. At a time scale of 0.5 each
    // frame counts for 10 ms, which makes 10.
    EXPECT_EQ(unscaled.isDone(), frame >= 5) << frame;
    EXPECT_EQ(scaled.isDone(), frame >= 10) << frame;
  }
}

TEST_F(Tasks, ASourceResumesItsWaiterOnce) {
  const tasks::TaskSource<std::unique_ptr<int>> source;
  const auto waiter = [](Task<std::unique_ptr<int>> task) -> Task<int> {
    co_return *co_await task;
  }(source.task());
  source.SetResult(std::make_unique<int>(1));
  // The waiter has already run to its end inside the first SetResult, without a Step, so this
  // second value is dropped.
  source.SetResult(std::make_unique<int>(2));
  EXPECT_EQ(waiter.Result(), 1);
}

TEST_F(Tasks, AMemberCoroutineKeepsItsObjectsMemory) {
  struct Sleeper : engine::Component {
    Task<bool> WakeDestroyed() {
      co_await tasks::Delay(1s, TimeMode::Scaled);
      co_return isDestroyed();
    }
  };
  const auto sleeper = Spawn<Sleeper>();
  const std::weak_ptr<engine::Object> memory = sleeper->weak_from_this();
  auto task = sleeper->WakeDestroyed();
  engine::Destroy(sleeper->gameObject());
  Step(2);
  // The component is destroyed by now, but the suspended coroutine still reads isDestroyed()
  // through this, so the memory has to stay.
  EXPECT_FALSE(memory.expired());
  EXPECT_TRUE(Await(std::move(task)));
  // The task was moved into Await and ended there, which drops the last hold on the object; the
  // sleeper handle does not own it.
  EXPECT_TRUE(memory.expired());
}

TEST_F(Tasks, ShutdownDestroysWhatStillWaits) {
  std::string trace;
  const tasks::TaskSource<> never;
  [](std::string* trace) -> Task<> { co_await Steps(trace, 99); }(&trace).Forget();
  [](std::string* trace, Task<> task) -> Task<> {
    const core::ScopeExit onExit([trace] { *trace += 'y'; });
    co_await task;
  }(&trace, never.task())
                                             .Forget();
  host.Shutdown();
  // The waiter is gone after Shutdown, so this must resume nothing. The trace shows 's' from the
  // eager start, then the release of the later task before the earlier.
  never.SetResult();
  EXPECT_EQ(trace, "syx");
}

TEST_F(Tasks, RoutinesStartWithTheirOwnerAndEndWithIt) {
  std::string trace;
  Routine nested = [](std::string* trace) -> Routine {
    co_await Steps(trace, 1);
    co_await Steps(trace, 99);
  }(&trace);
  // Calling a routine only creates it; no step is written until StartRoutine.
  EXPECT_EQ(trace, "");

  const auto owner = Spawn<engine::Component>();
  owner->StartRoutine(std::move(nested));
  EXPECT_EQ(trace, "s");
  engine::Destroy(owner);
  Step(3);
  // Destroy takes effect after the next frame's resumption: the first Steps ends with 'x', the
  // second writes its 's', and then the owner's end releases it with 'x'.
  EXPECT_EQ(trace, "sxsx");
}

TEST_F(Tasks, ARoutineThatStopsItselfEndsAtItsNextWait) {
  std::string trace;
  tasks::RoutineGroup group;
  group.Start([](tasks::RoutineGroup* group, std::string* trace) -> Routine {
    co_await NextFrame();
    // The group cannot release a coroutine that is still running, so this one goes on into Steps,
    // writes 's' and is released at the wait there.
    group->StopAll();
    co_await Steps(trace, 99);
  }(&group, &trace));
  // The error comes before any wait, so it is logged within Start and leaves the other routine
  // alone.
  group.Start([]() -> Routine { co_await After(0, -1); }());
  EXPECT_THAT(console.exceptions(), ElementsAre("ArgumentError: negative"));
  Step(3);
  EXPECT_EQ(trace, "sx");
}

TEST_F(Tasks, WorkOnAThreadReturnsItsResultOrItsError) {
  EXPECT_NE(Await(tasks::RunOnThread(std::this_thread::get_id)), std::this_thread::get_id());
  EXPECT_THROW(Await(tasks::RunOnThread([] { throw core::IoError(); })), core::IoError);
}

TEST_F(Tasks, ATweenEndsExactlyOnItsTarget) {
  std::vector<float> values;
  Await(tasks::Tween(1, 0, 0.05f, [&](float value) { values.push_back(value); }));
  // Frames of 0.02 s cover 0.4 and 0.8 of 0.05 s, giving 0.6 and 0.2. The third would overshoot at
  // 1.2 and is held at the target, hence the exact 0.
  EXPECT_THAT(values, ElementsAre(testing::FloatEq(0.6f), testing::FloatNear(0.2f, 1e-6f), 0));

  const core::Action<float> failing = [](float) { throw core::Error("in the callback"); };
  EXPECT_THROW(Await(tasks::Tween(0, 1, 9, failing)), core::Error);
  // The setting applies to tweens started later, so the throwing case has to come first. In safe
  // mode the error is logged once and Await returns normally.
  tasks::InitTweens({.safeMode = true});
  Await(tasks::Tween(0, 1, 9, failing));
  EXPECT_THAT(console.exceptions(), ElementsAre("Error: in the callback"));
}

TEST_F(Tasks, AnIdleFrameAllocatesNothing) {
  Spawn<engine::Component>();
  After(99, 0).Forget();
  Wait(1h, TimeMode::Scaled).Forget();
  // One frame runs uncounted, so that work done only at the start does not spoil the measurement.
  Step();
  EXPECT_EQ(AllocationsDuring([&] { Step(10); }), 0u);
  // Shows that the counter works: starting a coroutine does allocate, so the zero above means
  // something.
  EXPECT_GT(AllocationsDuring([] { After(0, 0).Forget(); }), 0u);
}

}  // namespace
