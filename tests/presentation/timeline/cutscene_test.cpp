/*
 * Plays timelines of custom clips in frames of a quarter second and checks what they change in the
 * scene and what they put back. Clips take their start and length in seconds. The first frame
 * after Play() evaluates the director's current time and each further one adds 0.25, which is how
 * the expected times and positions come about. Tracks reach their targets through the director's
 * bindings, while TLCameraBinder finds its track by name and supplies the binding during play.
 */
#include "cutscene_fixture.h"
#include "foundation/timing/battle_time.h"
#include "platform/engine/layers.h"
#include "platform/ui/text.h"
#include "presentation/timeline/b_animator_track.h"
#include "presentation/timeline/camera_binder.h"
#include "presentation/timeline/pause_clip.h"
#include "presentation/timeline/screen_fader_track.h"
#include "presentation/timeline/text_clip.h"
#include "presentation/timeline/time_dilation_track.h"
#include "support/allocations.h"

namespace {

using engine::Ref;
using rendering::Camera;
using testing::ElementsAre;
using testing::IsEmpty;
using timeline::Animator;
using timeline::PlayableDirector;
using timeline::PlayState;
using namespace Timeline;

class Cutscene : public CutsceneFixture {
 protected:
  // A track "Dolly" that moves ten units along z in each of its seconds, from second 1 to 3.
  std::shared_ptr<timeline::TrackAsset> AddDolly() {
    auto move = std::make_shared<timeline::AnimationClip>();
    move->keyframes = {{0, {}}, {2, {.position = {0, 0, 20}}}};
    const auto track = asset->CreateTrack<CameraAnimationTrack>("Dolly");
    track->CreateClip<timeline::AnimationPlayableAsset>(1, 2)->clip = move;
    return track;
  }

  static Ref<Camera> SpawnMainCamera() {
    const auto camera = Spawn<Camera>("Main");
    camera->gameObject()->tag = Camera::kMainTag;
    return camera;
  }

  // The result is empty when the camera has no Animator. SpawnMainCamera() adds none, so on such a
  // camera an Animator shows that the binder has put one there.
  static Ref<Animator> AnimatorOf(const Ref<Camera>& camera) {
    return camera->gameObject()->GetComponent<Animator>();
  }

  // The name of the object that a binder gives to the track, in a run of its own.
  std::string BoundBy(CameraBindType type, const std::string& path = {}) {
    // Tracks of an earlier run would otherwise remain, with a second "Dolly" among them.
    asset->outputs.clear();
    const auto dolly = AddDolly();
    asset->CreateTrack()->CreateClip<TLCameraBinder>(1, 2, "Dolly", type, path);
    PlayAt(1);
    const auto animator = director->GetGenericBinding(dolly).As<Animator>();
    // The name is taken before Stop(), because an Animator that the binder has added does not
    // outlive the run.
    std::string name = animator ? animator->gameObject()->name : "";
    director->Stop();
    StepQuarters();
    return name;
  }
};

TEST_F(Cutscene, PlaysEveryKindOfClipAndRestoresEverythingAtItsEnd) {
  // A value other than the default of 1 shows that the clip restores what it found rather than
  // resetting the scale.
  BattleTime::setTimeScale(2);
  const auto curtain = Spawn<ui::Image>();
  const auto subtitle = Spawn<ui::Text>("Subtitle");
  const auto hero = SpawnFighter("Hero");
  const auto camera = SpawnMainCamera();

  const auto fader = asset->CreateTrack<ScreenFaderTrack>();
  fader->CreateClip<ScreenFaderClip>(0, 4);
  fader->clips.back().easeIn = 1;
  director->SetGenericBinding(fader, curtain);
  asset->CreateTrack<TimeDilationTrack>()->CreateClip<TimeDilationClip>(1, 3)->template_.timeScale =
      0.5f;
  const auto triggers = asset->CreateTrack<BAnimatorTrack>();
  triggers->CreateClip<BAnimatorClip>(1, 2)->template_.clipName = "Hit";
  director->SetGenericBinding(triggers, hero);
  AddDolly();
  const auto script = asset->CreateTrack();
  script->CreateClip<TLCameraBinder>(1, 2, "Dolly", CameraBindType::BattleCamera);
  script->CreateClip<TLTMPTextClip>(1.5, 1, "Subtitle", "At last.");
  script->CreateClip<PauseTimlineClip>(2, 0.5);
  // A muted track counts for nothing: its clip would reach second 11.5, but the timeline ends at
  // 4, and its text never appears.
  const auto unused = asset->CreateTrack();
  unused->CreateClip<TLTMPTextClip>(2.5, 9, "Subtitle", "Muted");
  unused->muted = true;
  std::vector<Ref<PlayableDirector>> paused;
  const auto onPause = PauseTimelinePlayable::onPause.Subscribe(
      [&](const Ref<PlayableDirector>& which) { paused.push_back(which); });

  director->Play();
  // These frames evaluate 0, 0.25 and 0.5. Halfway through the ease-in of one second the curtain
  // is halfway from white to black, and the clips that start at second 1 have not acted yet.
  StepQuarters(3);
  EXPECT_EQ(curtain->color, core::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(BattleTime::timeScale(), 2);
  EXPECT_FALSE(AnimatorOf(camera));

  // At 1.5 the clips from second 1 have run for half a second: Swing moves 8 units in 2 seconds
  // and gives x = 2, and the dolly moves 10 a second and gives z = 5. The halved battle time slows
  // neither.
  StepQuarters(4);
  EXPECT_EQ(director->time(), 1.5);
  EXPECT_EQ(curtain->color, core::Color(0, 0, 0, 1));
  EXPECT_EQ(BattleTime::timeScale(), 0.5f);
  EXPECT_EQ(hero->transform()->localPosition.x, 2);
  EXPECT_EQ(camera->transform()->localPosition.z, 5);
  EXPECT_EQ(AllocationsDuring([&] { StepQuarters(); }), 0);

  StepQuarters(10);
  EXPECT_EQ(director->state(), PlayState::Paused);
  // The pause leaves the director one frame of the target rate past the start of the pause clip.
  // Resuming there, inside the clip, does not pause again, so paused holds a single entry at the
  // end.
  EXPECT_EQ(director->time(), 2.0 + 1.0f / 60);
  EXPECT_EQ(BattleTime::timeScale(), 2);
  // The pause has given the time scale back but keeps the binder's Animator, so that the camera
  // can go on from where it is.
  EXPECT_TRUE(AnimatorOf(camera));

  director->Play();
  // The frames evaluate about 2.017 and 2.267, so z is about 12.67.
  StepQuarters(2);
  EXPECT_EQ(BattleTime::timeScale(), 0.5f);
  EXPECT_GT(camera->transform()->localPosition.z, 12.5f);

  // Seven more quarters lead to about 4.017, past the end at 4, where the director stops and
  // returns to 0.
  StepQuarters(7);
  EXPECT_EQ(director->state(), PlayState::Paused);
  EXPECT_EQ(director->time(), 0);
  EXPECT_EQ(curtain->color, core::Color(1));
  EXPECT_EQ(BattleTime::timeScale(), 2);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(AnimatorOf(camera));
  // The text is the one change that stays after the end.
  EXPECT_EQ(subtitle->text, "At last.");
  EXPECT_THAT(paused, ElementsAre(director));
  EXPECT_THAT(console.problems(), IsEmpty());
}

// The frames evaluate 1 and 1.25, and the clip from 1.0625 to 1.0725 lies wholly between them. It
// must pause all the same, at 1.0625 + 1 / 8 = 1.1875.
TEST_F(Cutscene, APauseClipShorterThanAFramePausesEachTimeItIsReached) {
  engine::Application::targetFrameRate = 8;
  const auto track = asset->CreateTrack();
  track->CreateClip<PauseTimlineClip>(1.0625, 0.01);
  // This plain clip makes the timeline nine seconds long, so that the director does not reach its
  // end right after the pause.
  track->clips.push_back({.duration = 9});
  for (int round = 0; round < 2; ++round) {
    PlayAt(1);
    StepQuarters(3);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_EQ(director->time(), 1.1875);
  }
}

TEST_F(Cutscene, TheListenerOfAPauseMayDoAnythingToTheDirector) {
  const auto clip = asset->CreateTrack<TimeDilationTrack>()->CreateClip<TimeDilationClip>(0, 9);
  clip->dilationType = TimeDilationType::GameTime;
  clip->template_.timeScale = 0.5f;
  asset->CreateTrack()->CreateClip<PauseTimlineClip>(1, 1);

  // What the listener does, and the game's time scale after that frame. Only Play() resumes the
  // timeline and with it the 0.5 of the dilation; every other case has to end at 1, even when the
  // listener throws. The case that destroys the director has to stay last, since the loop uses the
  // director in each round.
  const std::pair<core::Action<>, float> scaleAfter[] = {
      {[&] { director->Stop(); }, 1},
      {[&] { director->Play(); }, 0.5f},
      {[&] { director->setPlayableAsset(asset); }, 1},
      {[] { throw core::Error("listener failed"); }, 1},
      {[&] { engine::DestroyImmediate(director->gameObject()); }, 1},
  };
  for (const auto& entry : scaleAfter) {
    const auto listening = PauseTimelinePlayable::onPause.Subscribe(
        [&](const Ref<PlayableDirector>&) { entry.first(); });
    director->Stop();
    PlayAt(1);
    // The difference of the pointers is the index of the case that failed.
    EXPECT_EQ(engine::Time::timeScale(), entry.second) << &entry - scaleAfter;
  }
  EXPECT_THAT(console.problems(), ElementsAre(testing::HasSubstr("listener failed")));
}

TEST_F(Cutscene, TheBinderChoosesItsCameraByRule) {
  Spawn<Camera>("Side");
  Spawn<Camera>("Interface")->gameObject()->layer = engine::LayerNumber("UI");
  engine::GameObject::Create("Empty");
  EXPECT_EQ(BoundBy(CameraBindType::UICamera), "Interface");
  EXPECT_EQ(BoundBy(CameraBindType::MainCamera), "");
  SpawnMainCamera();
  // UICamera gives the camera on the UI layer only while there is no main camera; now it gives
  // Main.
  EXPECT_EQ(BoundBy(CameraBindType::UICamera), "Main");
  EXPECT_EQ(BoundBy(CameraBindType::CustomCamera, "Side"), "Side");
  // Three paths but two messages: an object without a camera binds nothing and logs nothing, while
  // an empty path and an unknown one are each reported.
  for (const char* path : {"Empty", "", "Nowhere"})
    EXPECT_EQ(BoundBy(CameraBindType::CustomCamera, path), "");
  EXPECT_THAT(console.problems(),
              ElementsAre("自定义相机没有配置相机路径", "自定义相机没有配置正确的相机路径Nowhere"));
}

TEST_F(Cutscene, TheBinderDestroysOnlyAnAnimatorThatItAdded) {
  const auto camera = SpawnMainCamera();
  const auto own = camera->gameObject()->AddComponent<Animator>();
  EXPECT_EQ(BoundBy(CameraBindType::MainCamera), "Main");
  EXPECT_TRUE(own);

  const auto bound = Spawn<Animator>("Rig");
  // BoundBy() leaves its tracks in the asset, and the first of them is the dolly. An Animator
  // bound by hand is moved by the track and still exists after the timeline has ended.
  director->SetGenericBinding(asset->outputs.front(), bound);
  PlayAt(2);
  StepQuarters(8);
  EXPECT_TRUE(bound);
  EXPECT_GT(bound->transform()->localPosition.z, 0);
}

TEST_F(Cutscene, TheBinderChoosesAgainWhenItsClipStartsAgain) {
  const auto first = SpawnMainCamera();
  const auto second = SpawnMainCamera();
  AddDolly();
  asset->CreateTrack()->CreateClip<TLCameraBinder>(1, 2, "Dolly", CameraBindType::MainCamera);
  PlayAt(1);
  director->Pause();
  // Second 0 lies before the binder's clip, so reaching second 1 again is a new start. With the
  // first camera disabled the choice falls on the second, and the Animator added to the first is
  // gone.
  PlayAt(0);
  first->setEnabled(false);
  PlayAt(1);
  EXPECT_FALSE(AnimatorOf(first));
  EXPECT_TRUE(AnimatorOf(second));
}

TEST_F(Cutscene, WhatAClipCannotFindIsLogged) {
  const auto camera = SpawnMainCamera();
  const auto track = asset->CreateTrack();
  track->CreateClip<TLCameraBinder>(0, 2, "Crane", CameraBindType::MainCamera);
  // An object without a text and a path without an object give different messages. Each appears
  // once, although three frames are played inside the clips.
  track->CreateClip<TLTMPTextClip>(0, 2, "Main", "text");
  track->CreateClip<TLTMPTextClip>(0, 2, "Nowhere", "text");
  PlayAt(0);
  StepQuarters(2);
  EXPECT_FALSE(AnimatorOf(camera));
  EXPECT_THAT(console.problems(),
              ElementsAre("轨道绑定失败,没有找到名称为: Crane的轨道",
                          "错误, 路径Main找不到文本控件", "错误, 路径Nowhere找不到文本"));
}

}  // namespace
