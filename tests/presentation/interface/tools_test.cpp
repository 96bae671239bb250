/*
 * Checks three small tools on the fixture's UI by stepping frames of chosen lengths, or pressing
 * buttons, and reading the texts, colors and numbers that result. The expected values depend on
 * the exact count and length of the frames before them, so a step that is added or changed shifts
 * the later ones.
 */
#include "platform/ui/canvas.h"
#include "presentation/canvas/canvas_scaler_multiplier.h"
#include "presentation/tools/fps_counter.h"
#include "presentation/tools/performance_test.h"
#include "support/ui_fixture.h"

namespace {

using namespace std::chrono_literals;
using Tools = UiFixture;

TEST_F(Tools, TheMultiplierIsAppliedAgainOnlyWhenTheSwitchChanges) {
  const auto multiplier = uiRoot->AddComponent<CanvasScalerMultiplier>();
  multiplier->mobileMultiplier = 1.25f;
  multiplier->SetScalerEnabled(false);
  EXPECT_EQ(multiplier->currentMultiplier(), 1);
  multiplier->SetScalerEnabled(true);
  EXPECT_EQ(multiplier->currentMultiplier(), 1.25f);
  // This is 1920 by 1080 times 1.25, so the factor has been applied once.
  EXPECT_EQ(uiRoot->GetComponent<ui::CanvasScaler>()->referenceResolution,
            core::Vector2(2400, 1350));

  // Spawned without a scaler beside it, this one stays at 1 in spite of its mobileMultiplier of 2.
  const auto alone = Spawn<CanvasScalerMultiplier>();
  alone->mobileMultiplier = 2;
  alone->SetScalerEnabled(true);
  EXPECT_EQ(alone->currentMultiplier(), 1);

  engine::DestroyImmediate(multiplier);
  EXPECT_EQ(CanvasScalerMultiplier::instance(), alone);
}

TEST_F(Tools, TheFrameCounterMeasuresHalfSecondsAndCatchesUpAfterAStall) {
  const auto counter = Spawn<FPSCounter>();
  Step(1, 0s);
  const auto text = counter->gameObject()->GetComponent<ui::Text>();
  // Fourteen frames of 36 ms make 504 ms, just past the half second. With the frame of zero length
  // before them that is 15 frames, and 15 / 0.5 = 30.
  Step(14, 36ms);
  EXPECT_EQ(text->text, "30 FPS");
  EXPECT_EQ(text->color, core::Color(0.5f, 0.5f, 0, 1));
  Step(100, 5ms);
  EXPECT_EQ(text->color, core::Color(0, 1, 0, 1));

  // The stall spans four half seconds. The long frame and the three short ones after it close one
  // each, with a single frame counted: 1 / 0.5 = 2. Only then do 25 frames fill a half second of
  // their own and give 50.
  Step(1, 2s);
  Step(3, 1ms);
  EXPECT_EQ(text->text, "2 FPS");
  Step(25);
  EXPECT_EQ(text->text, "50 FPS");
}

TEST_F(Tools, TheStressToolCountsItsCopiesAfterEachButton) {
  const Object card = AddPanel(nullptr, {0, 0}, {1, 1});
  AddPanel(card, {0, 0}, {1, 1})->SetActive(false);
  const auto tool = Spawn<PerformanceTest>();
  for (auto* button : {&tool->createBtn, &tool->inactiveBtn, &tool->activeBtn, &tool->delBtn}) {
    *button = Spawn<ui::Button>();
  }
  tool->infoText1 = Spawn<ui::Text>();
  tool->infoText2 = Spawn<ui::Text>();
  tool->testUI = {card};
  Step();

  // The root counts as one object with one component, and each copy adds the card and its hidden
  // child with two components each: 1 + 2 + 2 = 5 in all, 1 + 2 = 3 active. The first press of
  // delBtn still shows the old totals, as the copies are gone only after the next frame; the
  // second press shows the root alone.
  const std::tuple<engine::Ref<ui::Button>, std::string, std::string> steps[] = {
      {tool->createBtn, "3 Component: 5", "2 Component: 3"},
      {tool->createBtn, "5 Component: 9", "3 Component: 5"},
      {tool->inactiveBtn, "5 Component: 9", "1 Component: 1"},
      {tool->activeBtn, "5 Component: 9", "3 Component: 5"},
      {tool->delBtn, "5 Component: 9", "3 Component: 5"},
      {tool->delBtn, "1 Component: 1", "1 Component: 1"}};
  for (const auto& [button, all, active] : steps) {
    button->Press();
    EXPECT_EQ(tool->infoText1->text, "All Total Number: " + all);
    EXPECT_EQ(tool->infoText2->text, "Valid Total Number: " + active);
    Step();
  }
  EXPECT_EQ(engine::GameObject::Find("UIRoot/Root/TestRoot")->transform(), tool->goRoot);
}

}  // namespace
