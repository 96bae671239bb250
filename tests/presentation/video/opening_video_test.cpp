/*
 * Runs the opening video's controller against a scripted decoder and checks when the video starts,
 * when the splash leaves and what remains after a failure. A test builds the scene, decides
 * through the decoder's latest video when it is ready or broken, and steps the clock. Shown() then
 * names the visible layers, while the player, the error broadcasts, the console and the stored
 * PlayPersistentFirst key show the rest. Build may be called more than once in a test, and
 * `decoder.latest()` then means the newest video, so it is asked for afresh each time.
 */
#include "launch/host/game_engine.h"
#include "platform/engine/time.h"
#include "presentation/video/video_scene.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using OpeningVideo = VideoScene;

// Milliseconds after the first frame, in which the fade-in begins.
struct Timing {
  int ready;
  int videoStarts;
  int splashEnds;
  // Whether MaskBg was ever the only layer shown, which happens when the splash has gone and the
  // video is not ready yet.
  bool isMasked;
};

class SplashTiming : public VideoScene, public testing::WithParamInterface<Timing> {};

TEST_P(SplashTiming, TheVideoStartsAsTheSplashLeaves) {
  // With the game's time stopped, the splash must still fade, so its timing cannot depend on the
  // time scale.
  engine::Time::setTimeScale(0);
  Build();
  EXPECT_EQ(Shown(), "bgBlack SplashBg");
  Step();

  std::map<int, float> alpha;
  Timing seen{};
  // Counting starts at 1 because 0 in `seen` means that the event has not happened yet. Readiness
  // is set before the step, so the frame at `now` already sees it.
  for (int now = 1; now <= 3500; ++now) {
    decoder.latest().isReady = now >= GetParam().ready;
    Step(1, 1ms);
    alpha[now] = splash->color.a;
    if (!seen.videoStarts && player->isPlaying()) seen.videoStarts = now;
    if (!seen.splashEnds && !splash->isActiveAndEnabled()) seen.splashEnds = now;
    seen.isMasked |= Shown() == "MaskBg";
  }
  EXPECT_NEAR(seen.videoStarts, GetParam().videoStarts, 1);
  EXPECT_NEAR(seen.splashEnds, GetParam().splashEnds, 1);
  EXPECT_EQ(seen.isMasked, GetParam().isMasked);
  // The fade-in takes 100 ms and the fade-out runs from 1600 to 2000. At 1700 a quarter of the
  // fade-out has passed, which leaves 0.75.
  for (const auto& [time, expected] : {std::pair(50, 0.5), {100, 1}, {1599, 1}, {1700, 0.75}}) {
    EXPECT_NEAR(alpha[time], expected, 0.01) << time;
  }
  EXPECT_EQ(Shown(), "video");
  EXPECT_EQ(decoder.opened.size(), 1u);
  EXPECT_THAT(console.all(), IsEmpty());
}

// A video that is ready early starts at 1600, under the fading splash. One that is ready at 1740
// waits for the fade to end at 2000, but one ready at 1760 starts at once and cuts the splash
// short. At 3000 the splash has long ended, so the mask fills the gap from 2000.
INSTANTIATE_TEST_SUITE_P(ReadyAt, SplashTiming,
                         testing::Values(Timing{500, 1600, 2000, false},
                                         Timing{1740, 2000, 2000, false},
                                         Timing{1760, 1760, 1760, false},
                                         Timing{3000, 3000, 2000, true}),
                         [](const auto& test) { return std::to_string(test.param.ready); });

// Milliseconds after the first frame, as above. A video that the player opens is ready from
// `ready` on.
struct HideAndShow {
  const char* name;
  // Chooses between the static Show and disabling the component, which must have the same effect.
  bool byShow;
  int ready;
  int hide;
  int show;
  int videoStarts;
};

class SplashHidden : public VideoScene, public testing::WithParamInterface<HideAndShow> {};

TEST_P(SplashHidden, TheVideoStillPlaysAfterTheSplash) {
  const HideAndShow& test = GetParam();
  const auto setShown = [&](bool shown) {
    if (test.byShow) {
      VideoPlayController::Show(shown);
    } else {
      controller->setEnabled(shown);
    }
  };
  Build();
  Step();

  int videoStarts = 0;
  for (int now = 1; now <= 3500; ++now) {
    if (now == test.hide) setShown(false);
    if (now == test.show) setShown(true);
    decoder.latest().isReady = now >= test.ready;
    Step(1, 1ms);
    if (!videoStarts && player->isPlaying()) videoStarts = now;
  }
  EXPECT_NEAR(videoStarts, test.videoStarts, 1);
  EXPECT_EQ(Shown(), "video");
  // Hiding closes the video and showing opens another, hence two. The splash's schedule goes on
  // meanwhile: a video shown again at 900 still waits until 1600, while one shown at 2500 starts
  // right away.
  EXPECT_EQ(decoder.opened.size(), 2u);
  EXPECT_EQ(errorBroadcasts, 0);
  EXPECT_FALSE(keys().HasKey("PlayPersistentFirst"));
  EXPECT_THAT(console.all(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Each, SplashHidden,
                         testing::Values(HideAndShow{"BeforeItIsReady", true, 700, 500, 600, 1600},
                                         HideAndShow{"OnceItIsReady", true, 300, 800, 900, 1600},
                                         HideAndShow{"Disabled", false, 300, 800, 900, 1600},
                                         HideAndShow{"UntilAfterTheSplash", true, 300, 800, 2500,
                                                     2500}),
                         [](const auto& test) { return test.param.name; });

TEST_F(OpeningVideo, WithoutAVideoPlayerItFallsBack) {
  Build([&] { player->gameObject()->SetActive(false); });
  // Longer than the 15 second limit on preparing, so a late timeout would show up as a second
  // error.
  StepFor(20s);
  VideoPlayController::Show(true);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(errorBroadcasts, 1);
  EXPECT_TRUE(controller->playFail);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FALSE(keys().HasKey("PlayPersistentFirst"));
  EXPECT_THAT(console.all(), ElementsAre(HasSubstr("No VideoPlayer component")));
}

TEST_F(OpeningVideo, OnlyTheLatestPrepareCanTimeOut) {
  BuildWithoutSplash();
  EXPECT_EQ(Shown(), "MaskBg SplashBg");
  StepFor(10s);
  VideoPlayController::Show(false);
  EXPECT_FALSE(decoder.latest().isOpen);
  VideoPlayController::Show(true);
  // This is almost 25 seconds after the first prepare but just under 15 after the second. A timer
  // left over from the first would have failed the video 5 seconds after it was shown again.
  StepFor(14980ms);
  EXPECT_FALSE(controller->playFail);

  Step(2);
  EXPECT_TRUE(controller->playFail);
  EXPECT_THAT(console.problems(),
              ElementsAre("VideoPlayer error: VideoPlayer Prepare timeout after 15000 ms."));
}

TEST_F(OpeningVideo, TheTimeOutMakesUpForAMissedEvent) {
  BuildWithoutSplash();
  // Without its listeners the player's event reaches nobody. When the limit passes, the controller
  // has to notice that the player is prepared and play it instead of reporting a timeout.
  player->onPrepared.Clear();
  decoder.latest().isReady = true;
  StepFor(14980ms);
  EXPECT_FALSE(player->isPlaying());
  Step(2);
  EXPECT_EQ(Shown(), "video");
  EXPECT_THAT(console.all(), IsEmpty());
}

struct Failure {
  const char* name;
  // A plain function pointer, so the lambdas in the table below cannot capture anything and get
  // all they need as arguments.
  void (*cause)(video::VideoPlayer& player, ScriptedDecoder::Video& video);
  const char* text;
};

class VideoFailure : public VideoScene, public testing::WithParamInterface<Failure> {};

TEST_P(VideoFailure, FallsBackOnceAndForGood) {
  Build();
  decoder.latest().isReady = true;
  Step();
  // The video is ready here but still waits for the splash, so the cause strikes between preparing
  // and playing.
  GetParam().cause(*player, decoder.latest());
  StepFor(20s);
  // Neither showing the controller again nor another error may revive it or tell the game twice.
  // The second error is only logged.
  VideoPlayController::Show(true);
  player->onError(player, "again");

  EXPECT_THAT(console.problems(), ElementsAre(std::string("VideoPlayer error: ") + GetParam().text,
                                              "VideoPlayer error: again"));
  EXPECT_EQ(errorBroadcasts, 1);
  EXPECT_TRUE(controller->playFail);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FALSE(decoder.latest().isOpen);
  EXPECT_EQ(player->url(), "");
  EXPECT_EQ(keys().GetInt("PlayPersistentFirst"), 1);
}

const Failure kFailures[] = {
    {"Undecodable", [](auto&, auto& video) { video.error = "damaged"; }, "damaged"},
    {"ForeignPlayer", [](auto& player, auto&) { player.onPrepared(nullptr); },
     "VideoPlayer prepareCompleted returned an invalid player state."},
    {"Stopped", [](auto& player, auto&) { player.Stop(); },
     "VideoPlayer is no longer prepared before Play."},
    {"PlayThrows",
     [](auto& player, auto&) { player.onStarted += [](const auto&) { throw core::Error("no"); }; },
     "VideoPlayer Play exception: no"},
};

INSTANTIATE_TEST_SUITE_P(Each, VideoFailure, testing::ValuesIn(kFailures),
                         [](const auto& test) { return test.param.name; });

// Without a decoder the error arrives while Build is still running, so the broadcast is counted
// before any step. The splash must be taken down as well, and the 20 seconds show that no timeout
// follows.
TEST_F(OpeningVideo, SurvivesAnErrorInsideTheCallThatPrepares) {
  video::VideoPlayer::decoder = nullptr;
  Build();
  EXPECT_EQ(errorBroadcasts, 1);
  StepFor(20s);
  EXPECT_THAT(console.all(), ElementsAre(HasSubstr("no video decoder")));
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FALSE(splash->gameObject()->activeSelf());
}

TEST_F(OpeningVideo, TheDownloadedCopyWinsAndItsFailureIsNotRemembered) {
  WriteText(downloadedVideo, "video");
  Build();
  EXPECT_EQ(decoder.latest().file, downloadedVideo);
  decoder.latest().error = "damaged";
  Step();
  EXPECT_EQ(errorBroadcasts, 1);
  // The key records a failure of the packaged video only, so a damaged download must not set it.
  EXPECT_FALSE(keys().HasKey("PlayPersistentFirst"));
}

TEST_F(OpeningVideo, AnEditorPlaysThePackagedCopyUnlessToldOtherwise) {
  engine::Application::info().platform = engine::Platform::LinuxEditor;
  WriteText(downloadedVideo, "video");
  Build();
  EXPECT_EQ(decoder.latest().file, packagedVideo);
  Build([&] { controller->setPlayLocalVideo(false); });
  EXPECT_EQ(decoder.latest().file, downloadedVideo);
}

TEST_F(OpeningVideo, PlaysAtTheMusicVolume) {
  // The stored volume is limited to the range 0 to 1: 1.7 becomes 1 and -0.2 becomes 0.
  for (const auto& [stored, applied] : {std::pair(0.3f, 0.3f), {1.7f, 1}, {-0.2f, 0}}) {
    keys().SetFloat("MusicVolume", stored);
    Build([&] { player->audioSource = object->AddComponent<video::AudioSource>(); });
    Step();
    EXPECT_EQ(player->directVolume, applied);
    EXPECT_EQ(decoder.latest().volume, applied);
  }
}

// Disabling otherwise closes the video, as the timeout test shows. In the Destroying state it must
// stay open.
TEST_F(OpeningVideo, DisablingLeavesThePlayerAloneWhileTheGameIsDestroyed) {
  Build();
  GameEngine::gameState = GameEngine::GameState::Destroying;
  controller->setEnabled(false);
  EXPECT_TRUE(decoder.latest().isOpen);
}

TEST_F(OpeningVideo, DestroyingItEndsEveryWaitSilently) {
  // The moments fall at the start, in the fade-in, in the hold and twice in the fade-out, on both
  // sides of the point between 1740 and 1760 where a ready video stops waiting for the fade. The
  // 16 seconds afterwards outlast the limit on preparing.
  for (const auto after : {0ms, 40ms, 1000ms, 1700ms, 1900ms}) {
    Build();
    StepFor(after);
    engine::Destroy(object);
    StepFor(16s);
    EXPECT_FALSE(decoder.latest().isOpen);
  }
  VideoPlayController::Show(true);
  EXPECT_THAT(console.all(), IsEmpty());
}

}  // namespace
