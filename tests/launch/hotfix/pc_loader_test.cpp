#include "launch/hotfix/pc_loader.h"

#include "foundation/state/engine_state.h"
#include "support/engine_fixture.h"

namespace {

using FrameWork::LaunchRecord;
using FrameWork::PCLoader;
using testing::ElementsAre;
using testing::HasSubstr;
using GameState = EngineState::GameState;

std::vector<std::string> calls;
LaunchRecord launch = std::make_shared<AsyncCompleteOperation<bool>>();

struct Game {
  static LaunchRecord LaunchGame(const runtime::Assembly* assembly) {
    EXPECT_EQ(EngineState::gameState, GameState::Initialized);
    calls.emplace_back(assembly ? "launch with an assembly" : "launch");
    return launch;
  }
  static void Update() { calls.emplace_back("update"); }
  static void LateUpdate() { calls.emplace_back("late"); }
  static void OnPauseStateChanged(bool paused) { calls.emplace_back(paused ? "pause" : "resume"); }
  static void Destroy() { calls.emplace_back("destroy"); }
};

void CallEach(core::Action<> update, core::Action<> lateUpdate, core::Action<> destroy,
              core::Action<bool> pause) {
  update();
  lateUpdate();
  destroy();
  pause(true);
}

using PCLoading = EngineFixture;

TEST_F(PCLoading, FindsTheEntryAndWaitsForALaunchWhoseResultItIgnores) {
  PCLoader loader;
  EXPECT_FALSE(Await(loader.LoadEntries(&CallEach)));
  EXPECT_THAT(console.all(), ElementsAre("LoadGameEntry", "找不到游戏入口"));
  EXPECT_EQ(EngineState::gameState, GameState::Initializing);

  core::Module::Application().Add(FrameWork::DescribeEntry<Game>());
  auto loading = loader.LoadEntries(&CallEach);
  Step(3);
  EXPECT_THAT(calls, ElementsAre("update", "late", "destroy", "pause", "launch"));
  EXPECT_FALSE(loading.isDone());
  launch->SetComplete(false);
  EXPECT_TRUE(Await(std::move(loading)));
}

TEST_F(PCLoading, AnEntryThatWasSetHoldsOverALoadedOne) {
  core::Module::Application().Add(core::TypeBuilder<Game>("HotfixEngine"));
  PCLoader::SetEntry(FrameWork::DescribeEntry<Game>());
  PCLoader::urlParams = {"a", "b"};
  PCLoader::SetEntry(FrameWork::DescribeEntry<Game>());
  EXPECT_THAT(console.infos(),
              ElementsAre("SetEntryType HotfixEngine", "SetEntryType HotfixEngine a,b"));

  launch->SetComplete(true);
  EXPECT_TRUE(Await(PCLoader().LoadEntries(nullptr)));
  EXPECT_THAT(calls, ElementsAre("launch"));
}

struct UpdateWithAnArgument : Game {
  static void Update(int) {}
};

struct LaunchWithAnotherResult : Game {
  static bool LaunchGame(const runtime::Assembly*) { return true; }
};

struct ThrowingLaunch : Game {
  static LaunchRecord LaunchGame(const runtime::Assembly*) { throw core::Error("not today"); }
};

TEST_F(PCLoading, AnEntryOfTheWrongShapeIsNeverBound) {
  const std::pair<core::Type, const char*> cases[] = {
      {core::TypeBuilder<Game>("Empty"), "no static method HotfixEngine.LaunchGame"},
      {FrameWork::DescribeEntry<UpdateWithAnArgument>(), "Update does not have"},
      {FrameWork::DescribeEntry<LaunchWithAnotherResult>(), "LaunchGame does not have"},
  };
  PCLoader loader;
  for (const auto& [type, reason] : cases) {
    PCLoader::SetEntry(type);
    EXPECT_THAT([&] { Await(loader.LoadEntries(&CallEach)); },
                testing::ThrowsMessage<core::Error>(HasSubstr(reason)));
  }
  EXPECT_THAT(calls, testing::IsEmpty());
  EXPECT_EQ(EngineState::gameState, GameState::Initializing);

  PCLoader::SetEntry(FrameWork::DescribeEntry<Game>());
  launch = nullptr;
  EXPECT_THROW(Await(loader.LoadEntries(nullptr)), core::NullReferenceError);

  PCLoader::SetEntry(FrameWork::DescribeEntry<ThrowingLaunch>());
  try {
    Await(loader.LoadEntries(nullptr));
    ADD_FAILURE() << "The launch did not throw";
  } catch (const core::Error& error) {
    EXPECT_EQ(core::ErrorReport::Of(error).summary,
              "InvalidOperationError: HotfixEngine.LaunchGame of the module Application failed "
              "---> Error: not today");
  }
}

}  // namespace
