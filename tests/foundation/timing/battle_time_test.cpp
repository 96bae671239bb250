#include "foundation/timing/battle_time.h"

#include <cmath>

#include "support/engine_fixture.h"

namespace {

using BattleTimeScales = EngineFixture;
using testing::ElementsAre;

TEST_F(BattleTimeScales, AnnounceOnlyRealChangesWithinTheBounds) {
  std::vector<float> battle;
  std::vector<float> global;
  const auto onBattle =
      BattleTime::onTimeScaleChanged.Subscribe([&](float scale) { battle.push_back(scale); });
  const auto onGlobal =
      BattleTime::onGlobalTimeScaleChanged.Subscribe([&](float scale) { global.push_back(scale); });

  for (const float scale : {1.005f, 1.02f, 0.19f, 0.2f, NAN, 10.0f, 10.5f})
    BattleTime::setTimeScale(scale);
  BattleTime::setGlobalTimeScale(3);

  EXPECT_THAT(battle, ElementsAre(1.02f, 0.2f, 10.0f));
  EXPECT_THAT(global, ElementsAre(3.0f));
  EXPECT_EQ(BattleTime::timeScale(), 10);
  EXPECT_EQ(BattleTime::globalTimeScale(), 3);
  EXPECT_EQ(console.errors(),
            ConsoleCapture::Messages(2, "BattleTime.timeScale 所设置的值应该在0.2-10之间"));
}

}  // namespace
