#include "foundation/settings/cache_util.h"
#include "launch/host/game_engine.h"
#include "launch/host/game_launcher.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "support/engine_fixture.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using GameState = GameEngine::GameState;

using StartUp = EngineFixture;

TEST_F(StartUp, TheLauncherCreatesOneEngineThatOutlivesTheScene) {
  EXPECT_EQ(GameLoaderProcessor::current().costTime(), -1);
  Spawn<GameLauncher>();
  engine::Scene::Load([] {});
  EXPECT_EQ(engine::GameObject::Find("GameEngine"), GameEngine::instance()->gameObject());
  EXPECT_EQ(GameEngine::mainThreadId, core::CurrentThreadId());
  EXPECT_EQ(engine::Screen::sleepTimeout, engine::Screen::kNeverSleep);
  EXPECT_GE(GameLoaderProcessor::current().costTime(), 0);
}

TEST_F(StartUp, GoesOnWithoutADataFolder) {
  std::filesystem::remove_all(dataFolder);
  WriteText(dataFolder, "a file, not a folder");
  Spawn<GameLauncher>();
  EXPECT_TRUE(GameEngine::HasInstance());
  // Once for each log, which cannot be opened.
  EXPECT_THAT(console.problems(), Contains(HasSubstr(dataFolder.string())).Times(2));
}

TEST_F(StartUp, TheReplacedEngineLeavesItsSuccessorAlone) {
  Spawn<GameLauncher>();
  const auto old = GameEngine::instance();
  int preUpdates = 0;
  GameEngine::onPreUpdate += [&] { ++preUpdates; };
  GameEngine::StartUp();
  EXPECT_EQ(engine::GameObject::Find("GameEngine"), GameEngine::instance()->gameObject());
  Step();

  EXPECT_FALSE(old);
  EXPECT_EQ(preUpdates, 1);
  EXPECT_EQ(GameEngine::gameState, GameState::Initializing);
  EXPECT_FALSE(GameEngine::gameDestroyed());
  engine::Console::Log("still logging");
  EXPECT_THAT(ReadText(dataFolder / "Logs/log-20310203-040506.txt"),
              testing::AllOf(HasSubstr("Warning:游戏启动状态异常"), HasSubstr("still logging")));
}

TEST_F(StartUp, DestroyingTheEngineSavesTheKeysAndMarksTheGame) {
  Spawn<GameLauncher>();
  CacheUtil::SetInt("progress", 3);
  engine::DestroyImmediate(GameEngine::instance());
  EXPECT_EQ(GameEngine::gameState, GameState::Destroyed);
  EXPECT_EQ(engine::KeyValueStore(dataFolder / "keys.store").GetInt("progress"), 3);
  GameEngine::instance();
  EXPECT_THAT(console.errors(), Contains("游戏已销毁,请检查调用逻辑是否冗余"));
}

}  // namespace
