/*
 * Checks when singletons are created, replaced and forgotten. Asking for the instance of a
 * component singleton creates it, but only on the thread recorded in EngineState, while
 * HasInstance merely looks. Tests therefore set that thread first and step the engine to let a
 * destruction take effect.
 */
#include <unistd.h>

#include <thread>

#include "foundation/singletons/instance_object.h"
#include "foundation/singletons/process_engine.h"
#include "platform/engine/scene.h"
#include "support/engine_fixture.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

class Singletons : public EngineFixture {
 protected:
  Singletons() { EngineState::mainThreadId = core::CurrentThreadId(); }
};

TEST_F(Singletons, OnlyTheRecordedMainThreadCreatesAComponent) {
  std::jthread([] { EXPECT_FALSE(ProcessEngine::instance()); }).join();
  // No thread has been recorded, so even the real main thread gets nothing.
  EngineState::mainThreadId = 0;
  EXPECT_FALSE(ProcessEngine::instance());

  EngineState::mainThreadId = core::CurrentThreadId();
  EXPECT_EQ(ProcessEngine::instance()->CurProcessId(), getpid());
  // Loading an empty scene must not take the singleton's object with it.
  engine::Scene::Load([] {});
  EXPECT_EQ(engine::GameObject::Find("ProcessEngine"), ProcessEngine::instance()->gameObject());
}

TEST_F(Singletons, ADestroyedComponentIsReplacedFromTheNextFrameOn) {
  const auto first = ProcessEngine::instance();
  first->Destroy();
  // Destruction waits for the end of the frame; until then the old instance is still handed out.
  EXPECT_EQ(ProcessEngine::instance(), first);
  Step();
  EXPECT_FALSE(ProcessEngine::HasInstance());
  EXPECT_TRUE(ProcessEngine::instance());
  EXPECT_EQ(engine::Scene::rootObjects().size(), 2u);
}

TEST_F(Singletons, DisposeForgetsAtOnceUnlessTheGameHasExited) {
  const auto first = ProcessEngine::instance();
  ProcessEngine::Dispose();
  EXPECT_NE(ProcessEngine::instance(), first);
  EngineState::gameState = EngineState::GameState::Exited;
  // After the exit Dispose does nothing, so the instance outlives the step.
  ProcessEngine::Dispose();
  Step();
  EXPECT_TRUE(ProcessEngine::HasInstance());
}

TEST_F(Singletons, AComponentOfAnotherClassFailsToWake) {
  struct Impostor : InstanceMono<ProcessEngine> {
    // The cast to ProcessEngine fails before this hook could run.
    void OnAwake() override { ADD_FAILURE(); }
  };
  Spawn<Impostor>();
  EXPECT_FALSE(ProcessEngine::HasInstance());
  EXPECT_THAT(console.exceptions(), ElementsAre(StartsWith("InvalidCastError")));
}

TEST_F(Singletons, APlainSingletonIsForgottenOnlyAfterItsDestroyReturns) {
  struct Service : InstanceObject<Service> {
    void Destroy() override {
      // Only the first call throws. The second Dispose succeeds because it meets the same object,
      // whose flag is now cleared.
      if (std::exchange(isStubborn, false)) throw core::Error();
    }
    bool isStubborn = true;
  };
  EXPECT_TRUE(Service::instance().Init().Result());
  EXPECT_THROW(Service::Dispose(), core::Error);
  EXPECT_TRUE(Service::HasInstance());
  Service::Dispose();
  EXPECT_FALSE(Service::HasInstance());
}

}  // namespace
