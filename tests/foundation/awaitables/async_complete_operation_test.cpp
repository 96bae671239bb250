/*
 * Checks how an AsyncCompleteOperation ends: by SetComplete, by setIsDone or by a time limit. The
 * fixture shares one record whose onComplete appends each result to a list, so the tests see how
 * often it notified as well as with what. Time is advanced with Step, and the waits go through
 * AsyncCompleteExtensions, which must leave the record usable when they are cancelled.
 */
#include <cmath>
#include <thread>

#include "foundation/awaitables/async_complete_extensions.h"
#include "platform/engine/scene.h"
#include "support/allocations.h"
#include "support/engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using Record = AsyncCompleteOperation<std::string>;

class CompletionRecord : public EngineFixture {
 protected:
  CompletionRecord() {
    record->onComplete = [this](const std::string& result) { notified.push_back(result); };
  }

  const std::shared_ptr<Record> record = std::make_shared<Record>();
  std::vector<std::string> notified;
};

TEST_F(CompletionRecord, EachWriteOfTrueNotifies) {
  record->UpdateTarget("partial");
  EXPECT_TRUE(record->Poll());
  // SetComplete notifies once and setIsDone(true) notifies again, although the record is already
  // done. Writing false adds nothing, hence two entries.
  record->SetComplete("whole");
  record->setIsDone(true);
  EXPECT_FALSE(record->Poll());
  record->setIsDone(false);
  EXPECT_THAT(notified, ElementsAre("whole", "whole"));
}

TEST_F(CompletionRecord, ATimeOutEndsAPendingOperationOnce) {
  record->UpdateTarget("partial");
  record->SetTimeout(0.5f);
  const auto wait = AsyncCompleteExtensions::WaitResult(record);
  // Two steps of 250 ms make up the limit of 0.5 s: the wait is pending after the first and ends
  // with the last target, "partial", after the second.
  Step(1, 250ms);
  EXPECT_FALSE(wait.isDone());
  Step(1, 250ms);
  EXPECT_EQ(wait.Result(), "partial");
  EXPECT_FALSE(record->Poll());
  EXPECT_TRUE(record->isTimeout());
  EXPECT_THAT(notified, ElementsAre("partial"));

  record->error = "kept";
  // Reset clears the target, the time-out and onComplete but leaves error, so the two strings
  // joined below are just "kept".
  record->Reset();
  EXPECT_TRUE(record->Poll());
  EXPECT_FALSE(record->isTimeout() || record->onComplete);
  EXPECT_EQ(record->target + record->error, "kept");
}

TEST_F(CompletionRecord, ACompletedOperationNeverTimesOut) {
  record->SetTimeout(1);
  record->SetComplete("in time");
  Step(1, 5s);
  EXPECT_FALSE(record->Poll());
  EXPECT_FALSE(record->isTimeout());
  EXPECT_THAT(notified, ElementsAre("in time"));
}

TEST_F(CompletionRecord, ASceneLoadMovesOnlyTheEngineClock) {
  Record onWallClock;
  Record never;
  Step(1, 10s);
  record->SetTimeout(1);
  onWallClock.SetTimeout(1, false);
  never.SetTimeout(NAN);
  engine::Scene::Load([] {});
  // These 2 s use up the limit of 1 s that was set with false, but not the record's own, because
  // of the scene load before them. A limit of NaN is not reached at all.
  Step(1, 2s);
  EXPECT_TRUE(record->Poll());
  EXPECT_FALSE(onWallClock.Poll());
  EXPECT_TRUE(never.Poll());
  EXPECT_EQ(AllocationsDuring([&] { (void)record->Poll(); }), 0u);
  EXPECT_THAT([&] { record->SetTimeout(-1.5f); },
              testing::ThrowsMessage<core::InvalidOperationError>(
                  "timeout must be bigger than 0 but not -1.5"));
}

TEST_F(CompletionRecord, CancellingAWaitLeavesTheRecordAlone) {
  tasks::CancellationSource source;
  source.Cancel();
  EXPECT_THROW(Await(AsyncCompleteExtensions::WaitComplete(record, source.token())),
               tasks::OperationCanceledError);
  record->SetComplete("later");
  // The cancelled token made a pending wait throw above, but it does not stop this one, since the
  // record is already complete.
  EXPECT_EQ(AsyncCompleteExtensions::WaitResult(record, source.token()).Result(), "later");
  EXPECT_THROW(AsyncCompleteExtensions::WaitComplete(std::shared_ptr<Record>()).Result(),
               core::NullReferenceError);
}

TEST_F(CompletionRecord, CanBeResetWhileTheWorkerStillNotifies) {
  const std::string result(100, 'r');
  std::atomic<bool> wasReset = false;
  std::string seen;
  record->onComplete = [&](const std::string& value) {
    // Holds the worker inside the callback until Reset has run. The wait below must therefore
    // return before the callback does, and Reset drops onComplete while it is still running; the
    // callback and its value have to survive that.
    wasReset.wait(false);
    seen = value;
  };
  std::jthread worker([&] { record->SetComplete(result); });
  EXPECT_EQ(Await(AsyncCompleteExtensions::WaitResult(record)), result);
  record->Reset();
  wasReset = true;
  wasReset.notify_one();
  worker.join();
  EXPECT_EQ(seen, result);
}

}  // namespace
