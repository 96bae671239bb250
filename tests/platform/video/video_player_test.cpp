/*
 * Drives a video player with a scripted decoder and a clock moved by hand, and checks when it
 * shows, sounds and reports. The fixture logs the events into one string and prepares the video;
 * the tests go on through PlayWhenReady, then pause the application or break the decoder.
 */
#include "platform/video/video_player.h"

#include "support/engine_fixture.h"
#include "support/scripted_decoder.h"

namespace {

using namespace std::chrono_literals;

class VideoPlayer : public EngineFixture {
 protected:
  VideoPlayer() {
    player->target = player->gameObject()->AddComponent<ui::RawImage>();
    player->onPrepared += [this](const auto&) { events += "prepared "; };
    player->onStarted += [this](const auto&) { events += "started "; };
    player->onError += [this](const auto&, std::string_view text) { events += text; };
    player->setUrl("video.mp4");
    player->Prepare();
  }

  void PlayWhenReady() {
    decoder.latest().isReady = true;
    // A second passes before Play, to show that being ready alone neither sounds nor shows a
    // picture.
    StepFor(1s);
    EXPECT_FALSE(decoder.latest().isSounding);
    EXPECT_FALSE(player->target->enabled());
    player->Play();
  }

  ScriptedDecoder decoder;
  const engine::Ref<video::VideoPlayer> player = Spawn<video::VideoPlayer>();
  std::string events;
};

TEST_F(VideoPlayer, RunsFromPlayOnAndIsHeldWhileTheApplicationIsPaused) {
  EXPECT_THROW(player->Play(), core::InvalidOperationError);
  PlayWhenReady();
  EXPECT_TRUE(player->target->enabled() && player->target->texture);
  StepFor(1s);

  host.SetPaused(true);
  EXPECT_FALSE(decoder.latest().isSounding);
  StepFor(1s);
  clock.Advance(1min);
  host.SetPaused(false);
  StepFor(500ms);
  EXPECT_TRUE(decoder.latest().isSounding);
  // One second before the pause and half a second after it; the second stepped and the minute
  // added while paused do not count.
  EXPECT_NEAR(decoder.latest().position, 1.5, 0.001);
  EXPECT_EQ(events, "prepared started ");
}

TEST_F(VideoPlayer, AnErrorOnTheWayStopsItAndIsRaisedOnce) {
  PlayWhenReady();
  decoder.latest().error = "damaged";
  Step(3);
  EXPECT_EQ(events, "prepared started damaged");
  EXPECT_FALSE(player->isPrepared() || decoder.latest().isOpen || player->target->enabled());
}

}  // namespace
