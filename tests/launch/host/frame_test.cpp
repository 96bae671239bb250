/*
 * Checks what GameEngine does in each frame and how it sets up the screen, without a server or an
 * update. Frames starts an engine that is enabled at once, for the clocks and quality settings.
 * The other two fixtures are plain ones: one test leaves out the UI root to keep the engine
 * disabled, the other builds only the UI root and calls the overlay switch directly.
 */
#include "launch/host/game_engine.h"
#include "launch/host/game_launcher.h"
#include "launch/version/patch_config.h"
#include "launch/window/ui_root.h"
#include "platform/engine/application.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/rendering/camera.h"
#include "platform/ui/canvas.h"
#include "support/engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using engine::GameObject;

// An engine that needs no update, as outside play mode, on a scene with "UIRoot".
class Frames : public EngineFixture {
 protected:
  Frames() {
    engine::Application::info().isPlaying = false;
    CreateUIRoot();
    Spawn<GameLauncher>();
  }
};

TEST_F(Frames, TheServerClockFollowsRealTimeWithoutAJump) {
  GameEngine::serverTime = 1000;
  // The first frame only notes the real time, as there is no earlier reading to measure from. The
  // clock moves from the second frame on.
  Step(1, 250ms);
  EXPECT_EQ(GameEngine::serverTime, 1000);
  EXPECT_EQ(GameEngine::currentRealTime, 0.25);
  Step(1, 250ms);
  EXPECT_EQ(GameEngine::serverTime, 1000.25);

  // Zero stands for no earlier reading, so the next frame again only notes the time. The clock
  // therefore stays at 1000.25 for a frame and does not leap by all the time since the start.
  GameEngine::currentRealTime = 0;
  Step(1, 250ms);
  EXPECT_EQ(GameEngine::serverTime, 1000.25);
  Step(1, 250ms);
  EXPECT_EQ(GameEngine::serverTime, 1000.5);
  EXPECT_EQ(GameEngine::currentRealTime, 1);
}

// Fractions are cut off, not rounded: 16.6 ms gives 16. At half speed a frame of 40 ms gives 20
// scaled and 40 unscaled.
TEST_F(Frames, TheFrameTimesAreWholeMillisecondsAndOnlyOneFollowsTheTimeScale) {
  struct Case {
    float timeScale;
    std::chrono::nanoseconds frame;
    int delta;
    int unscaledDelta;
  };
  for (const Case& c :
       {Case{1, 16600us, 16, 16}, Case{0, 16600us, 0, 16}, Case{0.5, 40ms, 20, 40}}) {
    SCOPED_TRACE(c.timeScale);
    engine::Time::setTimeScale(c.timeScale);
    Step(1, c.frame);
    EXPECT_EQ(GameEngine::deltaTime, c.delta);
    EXPECT_EQ(GameEngine::unscaledDeltaTime, c.unscaledDelta);
  }
}

TEST_F(Frames, QualitySettingsKeepTheAspectAtTenEightyLinesAndFortyFiveFrames) {
  Step();
  // The engine starts with 60, so the 45 below can only come from LoadQualitySettings.
  EXPECT_EQ(engine::Application::targetFrameRate, 60);
  // A screen that already has 1080 lines keeps its size. The upright one is scaled by 1080 / 2400,
  // so its width of 1080 becomes 486.
  for (const auto& [screen, set] :
       {std::pair(engine::Resolution{2400, 1080}, engine::Resolution{2400, 1080}),
        std::pair(engine::Resolution{1080, 2400}, engine::Resolution{486, 1080})}) {
    engine::Screen::SetResolution(screen, false);
    GameEngine::LoadQualitySettings();
    EXPECT_EQ(engine::Screen::resolution(), set);
    EXPECT_TRUE(engine::Screen::isFullScreen());
    EXPECT_EQ(engine::Application::targetFrameRate, 45);
  }
}

using DisabledEngine = EngineFixture;

// The engine still gets its frames while disabled: three steps reach onPreUpdate three times and
// onUpdate not once.
TEST_F(DisabledEngine, RunsOnlyThePreUpdateListeners) {
  // Without "UIRoot" the load stops at once.
  Spawn<GameLauncher>();
  int updates = 0;
  int preUpdates = 0;
  GameEngine::instance()->onUpdate += [&] { ++updates; };
  GameEngine::onPreUpdate += [&] { ++preUpdates; };
  Step(3);
  EXPECT_FALSE(GameEngine::instance()->isEnabled());
  EXPECT_EQ(std::pair(updates, preUpdates), std::pair(0, 3));
}

using CameraOverlay = EngineFixture;

TEST_F(CameraOverlay, SwitchesTheCanvasUnlessTheReplyForbidsOverlay) {
  struct Case {
    bool overlayMode;
    std::vector<std::string> switches;
    bool isOverlay;
  };
  const auto root = CreateUIRoot();
  const auto canvas = root->GetComponent<ui::Canvas>();
  const auto cameraObject = GameObject::Find("UIRoot/Camera");
  const auto camera = cameraObject->GetComponent<rendering::Camera>();
  // Only the exact text "overlay_disable ", with one blank at the end, forbids overlay. The fourth
  // case has it without the blank and with an extra one in front, and neither counts. The switch
  // can only prevent overlay and never turns it on.
  for (const Case& c :
       {Case{true, {}, true}, Case{false, {}, false}, Case{true, {"overlay_disable "}, false},
        Case{true, {"overlay_disable", " overlay_disable "}, true},
        Case{false, {"overlay_disable "}, false}}) {
    SCOPED_TRACE(testing::PrintToString(c.switches) + (c.overlayMode ? " overlay" : " camera"));
    PatchConfig::UpdatePatchInfo(std::make_shared<PatchInfo>(PatchInfo{.func_switch = c.switches}));
    // Canvas and camera start in the opposite of the expected state, so a call that did nothing
    // would fail the checks.
    canvas->renderMode =
        c.isOverlay ? ui::RenderMode::ScreenSpaceCamera : ui::RenderMode::ScreenSpaceOverlay;
    canvas->worldCamera = nullptr;
    cameraObject->SetActive(c.isOverlay);

    GameEngine::SetCameraOverlayMode(c.overlayMode);
    EXPECT_EQ(canvas->renderMode,
              c.isOverlay ? ui::RenderMode::ScreenSpaceOverlay : ui::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(cameraObject->activeSelf(), !c.isOverlay);
    EXPECT_EQ(canvas->worldCamera == camera, !c.isOverlay);
  }
}

}  // namespace
