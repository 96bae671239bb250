/*
 * Checks how single splash pictures load, fade and hold, and how the whole sequence strings them
 * together. The fixture first gets a video playing without a splash, so what changes afterwards
 * comes from DoSplash or DoAllSplash. Each picture is written as a row of dots whose number
 * becomes the texture's width, which is how a test tells which picture has loaded.
 */
#include "launch/host/game_engine.h"
#include "platform/engine/time.h"
#include "platform/video/pictures.h"
#include "presentation/video/video_scene.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// A picture file holds one dot for each pixel of its single row.
video::Frame DecodeDots(core::ByteView bytes) {
  // An empty file fails here too. A file such as ".." becomes a picture 2 wide and 1 high, with
  // four zero bytes for each pixel.
  if (!core::AsText(bytes).starts_with('.')) throw core::FormatError("no dots");
  return {static_cast<int>(bytes.size()), 1, core::Bytes(4 * bytes.size())};
}

class SplashPictures : public VideoScene {
 protected:
  SplashPictures() {
    video::Pictures::decoder = &DecodeDots;
    BuildWithoutSplash();
    decoder.latest().isReady = true;
    Step();
  }

  void Package(const char* name, const char* dots) {
    WriteText(appFolder / "StreamingAssets" / name, dots);
  }

  // The clock stands still while the picture loads.
  void AwaitPicture(int width) {
    StepUntil([&] { return splash->texture && splash->texture->width == width; }, 0ms);
  }

  float AlphaAfter(std::chrono::milliseconds time) {
    Step(static_cast<int>(time.count()), 1ms);
    return splash->color.a;
  }
};

TEST_F(SplashPictures, OneFadesInHoldsAndFadesOutInScaledTime) {
  // The space, # and % would be misread if the name went into a URL unescaped.
  Package("图 #1%.png", ".");
  engine::Time::setTimeScale(2);
  // At double speed the 0.2, 1 and 0.4 seconds take 100, 500 and 200 ms of the stepped time. The
  // checks therefore fall at 50, 590, 700 and 810 ms: halfway in, near the end of the hold,
  // halfway out and past the end.
  const auto shown = controller->DoSplash("图 #1%.png", 0.2f, 1, 0.4f, true);
  AwaitPicture(1);
  EXPECT_NEAR(AlphaAfter(50ms), 0.5, 0.02);
  EXPECT_EQ(AlphaAfter(540ms), 1);
  EXPECT_NEAR(AlphaAfter(110ms), 0.5, 0.02);
  EXPECT_EQ(AlphaAfter(110ms), 0);
  EXPECT_TRUE(shown.Result());
  EXPECT_EQ(Shown(), "video bgBlack SplashBg");
}

TEST_F(SplashPictures, OneThatCannotBeReadIsSkipped) {
  Package("garbage.png", "garbage");
  for (const std::string name : {"missing.png", "garbage.png"}) {
    console.Clear();
    // A failed picture hides the splash, so it is switched on again for the next name.
    splash->gameObject()->SetActive(true);
    EXPECT_FALSE(Await(controller->DoSplash(name, 0, 1, 0, false)));
    EXPECT_FALSE(Await(controller->DoSplash(name, 0, 1, 0, true)));
    EXPECT_THAT(console.all(), ElementsAre(StartsWith("读取 StreamingAssets " + name + " 失败 ")));
    EXPECT_EQ(Shown(), "video");
  }
}

TEST_F(SplashPictures, DestroyingTheControllerEndsThemSilently) {
  Package("logo.png", ".");
  // One call is in its hold and the other still loading when the controller goes. Both must finish
  // with false instead of waiting forever.
  auto holding = controller->DoSplash("logo.png", 0, 1, 0, true);
  AwaitPicture(1);
  auto loading = controller->DoSplash("logo.png", 0, 1, 0, true);
  engine::DestroyImmediate(controller);
  EXPECT_FALSE(Await(std::move(holding)));
  EXPECT_FALSE(Await(std::move(loading)));
  EXPECT_THAT(console.all(), IsEmpty());
}

TEST_F(SplashPictures, TheSequenceDoesWithoutAChannelPictureAndHoldsTheNoticeLonger) {
  Spawn<GameEngine>()->setEnabled(false);
  Package("Splash_Logo.png", ".");
  Package("HealthyGamingNotice.png", "..");
  controller->isFirstSplashFadeIn = false;
  bool completed = false;
  controller->DoAllSplash([&] { completed = true; }).Forget();

  AwaitPicture(1);
  EXPECT_EQ(splash->color.a, 1);
  // The logo holds for 1500 ms and fades out over 400, so it is half gone at 1700. The notice
  // fades in over 100 ms and holds for 2000, so it reaches the same point at 2300 and ends at
  // 2500.
  EXPECT_NEAR(AlphaAfter(1700ms), 0.5, 0.02);
  AlphaAfter(203ms);
  AwaitPicture(2);
  EXPECT_LT(splash->color.a, 0.05);
  EXPECT_NEAR(AlphaAfter(2300ms), 0.5, 0.02);
  EXPECT_FALSE(completed);
  AlphaAfter(205ms);
  EXPECT_TRUE(completed);
  EXPECT_THAT(console.problems(), IsEmpty());
}

}  // namespace
