/*
 * Drives operations frame by frame and checks the order of their hooks, their final status and
 * their error text. The recorder logs each hook and can run a test's closure inside its own
 * update, which lets a test end, abort or break an operation in mid-frame. The last test needs no
 * frames, since its routine fails before it ever suspends.
 */
#include "platform/packages/operation.h"

#include "platform/packages/package_operation.h"
#include "support/engine_fixture.h"

namespace {

using packages::OperationStatus;
using testing::ElementsAre;
using testing::HasSubstr;

struct Recorder : packages::Operation {
  using Operation::Succeed;

  void OnStart() override { calls.emplace_back("start"); }
  void OnUpdate() override {
    calls.emplace_back("update");
    if (inUpdate) inUpdate();
  }
  void OnAbort() override { calls.emplace_back("abort"); }

  std::vector<std::string> calls;
  core::Action<> inUpdate;
};

struct PackageOperations : EngineFixture {
  std::shared_ptr<Recorder> operation = std::make_shared<Recorder>();
};

TEST_F(PackageOperations, RunOnceAFrameUntilTheyEndAndThenTellEveryCallback) {
  int completions = 0;
  operation->OnCompleted([] { throw core::Error("careless"); });
  operation->OnCompleted([&] { ++completions; });
  operation->Start();
  // A second start must change nothing: the log below holds a single "start".
  operation->Start();
  Step();
  EXPECT_EQ(operation->status(), OperationStatus::Processing);

  operation->inUpdate = [&] { operation->Succeed(); };
  // The first of these frames succeeds, so the other two add no update. With the one before, the
  // log holds two.
  Step(3);
  operation->Abort();
  // A callback added after the end still runs, which brings the count to 2.
  operation->OnCompleted([&] { ++completions; });

  EXPECT_THAT(operation->calls, ElementsAre("start", "update", "update"));
  EXPECT_TRUE(operation->succeeded());
  EXPECT_EQ(completions, 2);
  EXPECT_THAT(console.exceptions(), ElementsAre(HasSubstr("careless")));
}

TEST_F(PackageOperations, AnAbortIsAnnouncedOnlyAfterItsCallerHasReturned) {
  for (const bool isStarted : {true, false}) {
    operation = std::make_shared<Recorder>();
    if (isStarted) operation->Start();
    const tasks::Task<> end = operation->Completion();

    operation->Abort();
    // The abort has already settled the outcome, so neither a success nor a start may undo it.
    operation->Succeed();
    operation->Start();
    EXPECT_EQ(operation->status(), OperationStatus::Failed);
    EXPECT_EQ(operation->error(), "user abort");
    EXPECT_FALSE(end.isDone());

    Step();
    EXPECT_NO_THROW(end.Result());
    EXPECT_EQ(operation->calls.back(), "abort");
  }
}

TEST_F(PackageOperations, SurviveBeingAbortedAndDroppedInsideTheirOwnUpdate) {
  const std::weak_ptr<Recorder> watched = operation;
  const tasks::Task<> end = operation->Completion();
  // The exchanged pointer is the test's last reference and dies with this statement, while the
  // update that called the closure is still running. The operation must therefore be kept alive
  // elsewhere until that update returns.
  operation->inUpdate = [&] { std::exchange(operation, nullptr)->Abort(); };
  operation->Start();
  Step();
  EXPECT_TRUE(end.isDone());
  EXPECT_TRUE(watched.expired());
}

TEST_F(PackageOperations, FailWhenAStepThrows) {
  operation->inUpdate = [] { throw core::Error("broken"); };
  operation->Start();
  Await(operation->Completion());
  EXPECT_EQ(operation->error(), "broken");
}

}  // namespace

namespace {

tasks::Routine Throw(std::exception_ptr error) {
  std::rethrow_exception(error);
  // Never reached, but it makes this function a coroutine, so the error is thrown inside the
  // routine and not at the call.
  co_return;
}

// An error that is not Keel's own says what kind it is, since its message may say nothing else.
TEST(RoutineOperations, FailWithTheMessageOfAnyError) {
  const std::pair<std::exception_ptr, std::string> cases[] = {
      {std::make_exception_ptr(core::IoError("Cannot read keys.store")), "Cannot read keys.store"},
      {std::make_exception_ptr(std::bad_alloc()), "bad_alloc: std::bad_alloc"},
      {std::make_exception_ptr(7), "unknown error"},
  };
  for (const auto& [error, message] : cases) {
    packages::PackageOperation operation([error = error](std::string*) { return Throw(error); });
    operation.Start();
    EXPECT_EQ(operation.status(), OperationStatus::Failed) << message;
    EXPECT_EQ(operation.error(), message);
  }
}

}  // namespace
