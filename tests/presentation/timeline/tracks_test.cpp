/*
 * Plays short timelines through a director and checks what the fader, time dilation and animator
 * tracks do to the objects they drive. The usual test adds clips to the fixture's asset, binds a
 * track, jumps to chosen times with PlayAt and compares the result with values worked out from the
 * clips' weights. Some tests then pause, disable or destroy the director, because the fader and
 * the dilation must put back the values they found. The time scales and the relay's event are
 * static, so they outlive any one object in a test.
 */
#include "cutscene_fixture.h"
#include "foundation/timing/battle_time.h"
#include "platform/core/format.h"
#include "presentation/animation/animator_traslator.h"
#include "presentation/timeline/b_animator_track.h"
#include "presentation/timeline/playable_director_extention.h"
#include "presentation/timeline/screen_fader_track.h"
#include "presentation/timeline/time_dilation_track.h"

namespace {

using core::Color;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using ScaleType = BAnimatorBehaviour::ScaleType;

class Tracks : public CutsceneFixture {
 protected:
  // The returned reference points into the clip's own template_, so a caller can still change the
  // clip after adding it, as the speed test does with playMode.
  static BAnimatorBehaviour& AddHit(timeline::TrackAsset& track, double start, double duration,
                                    ScaleType scaleType) {
    BAnimatorBehaviour& clip = track.CreateClip<BAnimatorClip>(start, duration)->template_;
    clip.clipName = "Hit";
    clip.animationName = "Swing";
    clip.scaleType = scaleType;
    return clip;
  }

  // Each clip lasts 4 seconds, so one that starts at 0 ends at 4 unless it holds. The scale
  // belongs to the template, the type to the clip itself.
  static void AddDilation(timeline::TrackAsset& track, double start, float scale,
                          TimeDilationType type) {
    const auto clip = track.CreateClip<TimeDilationClip>(start, 4);
    clip->template_.timeScale = scale;
    clip->dilationType = type;
  }
};

TEST_F(Tracks, TheFaderEasesAndCrossFadesFromTheImagesOwnColour) {
  const auto image = Spawn<ui::Image>();
  image->color = {0, 0, 1, 1};
  const auto track = asset->CreateTrack<ScreenFaderTrack>();
  track->CreateClip<ScreenFaderClip>(1, 4)->template_.color = {1, 0, 0, 1};
  // CreateClip returns the clip's asset, while its easing is kept in the track's own list. The new
  // entry is the last one there, so this must run before the next clip is added.
  track->clips.back().easeIn = 1;
  track->CreateClip<ScreenFaderClip>(3, 4)->template_.color = {0, 1, 0, 0};
  track->clips.back().easeOut = 1;
  director->SetGenericBinding(track, image);

  // The red clip covers 1 to 5 and the green one 3 to 7, so they cross-fade from 3 to 5. At 3.5 a
  // quarter of that has passed, which gives 0.75 red and 0.25 green, with alpha 0.75 because
  // green's alpha is 0. At 6.5 green is halfway through its ease-out and the image's own blue
  // supplies the other half.
  const std::pair<double, Color> expected[] = {{1.25, {0.25, 0, 0.75, 1}},
                                               {0.5, {0, 0, 1, 1}},
                                               {2.5, {1, 0, 0, 1}},
                                               {3.5, {0.75, 0.25, 0, 0.75}},
                                               {6.5, {0, 0.5, 0.5, 0.5}}};
  for (const auto& [time, color] : expected) {
    PlayAt(time);
    EXPECT_EQ(image->color, color) << time;
  }
  // Destroying the director must give the image its own colour back, even in the middle of a fade.
  engine::DestroyImmediate(director->gameObject());
  EXPECT_EQ(image->color, Color(0, 0, 1, 1));
}

// The two scales start apart, at 1 and 2, to show that each blends from its own value. At time 1
// the two-second ease-in has reached weight 0.5, so the game gets 0.5 * 1 + 0.5 * 0.5 = 0.75 and
// the battle 0.5 * 2 + 0.5 * 0.5 = 1.25.
TEST_F(Tracks, EachTimeScaleBlendsFromItsOwnValueAndReturnsToIt) {
  BattleTime::setTimeScale(2);
  const auto track = asset->CreateTrack<TimeDilationTrack>();
  AddDilation(*track, 0, 0.5f, TimeDilationType::Both);
  track->clips.back().easeIn = 2;
  const auto scales = [] { return std::pair(engine::Time::timeScale(), BattleTime::timeScale()); };

  PlayAt(1);
  EXPECT_EQ(scales(), std::pair(0.75f, 1.25f));
  EXPECT_EQ(TimeDilationMixerBehaviour::editorScale, 0.75f);
  // Pausing alone already restores both scales, and playing again has to apply the clip anew.
  director->Pause();
  EXPECT_EQ(scales(), std::pair(1.0f, 2.0f));
  PlayAt(3);
  EXPECT_EQ(scales(), std::pair(0.5f, 0.5f));
  director->setEnabled(false);
  EXPECT_EQ(scales(), std::pair(1.0f, 2.0f));
}

TEST_F(Tracks, TheFirstDilationTypeHoldsAndTheBattleScaleKeepsItsBounds) {
  const auto track = asset->CreateTrack<TimeDilationTrack>();
  AddDilation(*track, 0, 3, TimeDilationType::BattleTime);
  // The clip ends at 4 but holds, so its scale of 3 is still in force at 9 and 11.
  track->clips.back().holdsAfterEnd = true;
  AddDilation(*track, 10, 0.1f, TimeDilationType::GameTime);
  PlayAt(9);
  PlayAt(11);
  EXPECT_EQ(BattleTime::timeScale(), 3);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // The clip's index counts from 0, so clip 1 is the one that starts at 10. Its type differs from
  // the first clip's and its 0.1 lies below the lower bound of 0.2, so neither scale changes.
  EXPECT_THAT(console.errors(),
              ElementsAre("TimeDilationBehaviour clip 1 时间缩放类型不一致（第一个为BattleTime）",
                          HasSubstr("0.2-10")));
}

TEST_F(Tracks, ATriggerFiresOnceEachTimeItsClipStarts) {
  const auto track = asset->CreateTrack<BAnimatorTrack>();
  AddHit(*track, 1, 4, ScaleType::GameTime);
  director->SetGenericBinding(track, SpawnFighter("Hero"));

  PlayAt(1);
  StepQuarters(2);
  director->Pause();
  // Resuming inside the same clip must not fire again, so there is still one message. Only going
  // back to 0, before the clip, and entering it once more adds the second.
  PlayAt(2);
  EXPECT_THAT(console.infos(), ElementsAre("Binder Hero Trigger Hit,  clip 2"));
  PlayAt(0);
  PlayAt(1);
  EXPECT_EQ(console.infos().size(), 2);
}

// Calls the mixer directly, because the number of inputs has to change between two frames. The
// first input plays throughout, so the second message can only come from the mixer forgetting what
// it had already fired.
TEST_F(Tracks, TriggersStartAfreshWhenTheNumberOfInputsChanges) {
  const auto animator = Spawn<timeline::Animator>("No controller");
  timeline::Playable playable;
  playable.inputs.push_back({std::make_shared<BAnimatorBehaviour>(), timeline::PlayState::Playing});
  BAnimatorMixerBehaviour mixer;
  mixer.ProcessFrame(playable, animator);
  playable.inputs.emplace_back();
  mixer.ProcessFrame(playable, animator);
  EXPECT_EQ(console.infos().size(), 2);
}

TEST_F(Tracks, TheAnimatorsSpeedFollowsTheClip) {
  BattleTime::setTimeScale(3);
  const auto animator = SpawnFighter("Hero");
  const auto track = asset->CreateTrack<BAnimatorTrack>();
  AddHit(*track, 0, 4, ScaleType::FlipToClipLength);
  AddHit(*track, 10, 0.05, ScaleType::FlipToClipLength);
  AddHit(*track, 20, 1, ScaleType::BattleTime);
  AddHit(*track, 30, 1, ScaleType::GameTime);
  AddHit(*track, 40, 1, ScaleType::FlipToClipLength).playMode = BAnimatorBehaviour::PlayMode::State;
  director->SetGenericBinding(track, animator);

  // A clip that is fitted to its length plays at 0.5 over 4 seconds, which makes the animation 2
  // seconds long. Over 0.05 seconds that would be 40, but the speed stops at 20. At 40 the same
  // fitting would give 2, yet a clip in State mode sets 0.
  const std::pair<double, float> speeds[] = {{0, 0.5f}, {10, 20}, {20, 3}, {30, 3}, {40, 0}};
  for (const auto& [time, speed] : speeds) {
    PlayAt(time);
    EXPECT_FLOAT_EQ(animator->speed, speed) << time;
  }
}

TEST_F(Tracks, AWrongOrDestroyedBindingHarmsNothing) {
  const auto fader = asset->CreateTrack<ScreenFaderTrack>();
  fader->CreateClip<ScreenFaderClip>(0, 9);
  const auto triggers = asset->CreateTrack<BAnimatorTrack>();
  AddHit(*triggers, 0, 9, ScaleType::GameTime);
  const auto image = Spawn<ui::Image>();
  director->SetGenericBinding(fader, SpawnFighter("Hero"));
  director->SetGenericBinding(triggers, image);
  PlayAt(1);
  EXPECT_THAT(console.problems(), ElementsAre(HasSubstr("InvalidCastError")));

  director->SetGenericBinding(fader, image);
  StepQuarters();
  // Drops what was logged so far, so that the last check covers only the time after the image is
  // destroyed. Stop comes after that, when there is no longer an image to restore.
  console.Clear();
  engine::DestroyImmediate(image);
  StepQuarters();
  director->Stop();
  EXPECT_THAT(console.all(), IsEmpty());
}

TEST_F(Tracks, AreFoundByClassInOutputOrder) {
  using Lookup = PlayableDirectorExtention;
  const auto first = asset->CreateTrack<ScreenFaderTrack>();
  const auto other = asset->CreateTrack<TimeDilationTrack>();
  const auto second = asset->CreateTrack<ScreenFaderTrack>();
  const auto dilation = other->CreateClip<TimeDilationClip>(0, 1);
  const auto fade = second->CreateClip<ScreenFaderClip>(0, 1);
  first->muted = second->muted = true;

  EXPECT_EQ(Lookup::GetTrack<ScreenFaderTrack>(*director), first);
  EXPECT_EQ(Lookup::GetTrack<BAnimatorTrack>(*director), nullptr);
  EXPECT_EQ(Lookup::GetClip<ScreenFaderClip>(*director), fade);
  EXPECT_EQ(Lookup::GetClip<BAnimatorClip>(*director), nullptr);
  // HasTrack passes over muted tracks unless its second argument is true, whereas GetTrack and
  // GetClip find them either way.
  EXPECT_FALSE(Lookup::HasTrack<ScreenFaderTrack>(*director));
  EXPECT_TRUE(Lookup::HasTrack<ScreenFaderTrack>(*director, true));
  EXPECT_TRUE(Lookup::HasTrack<TimeDilationTrack>(*director));
  EXPECT_FALSE(Lookup::HasTrack<timeline::TrackAsset>(*Spawn<timeline::PlayableDirector>()));

  // The lists are filled by appending: what they already hold stays, and duplicates are kept. So
  // `other` remains in front here, and `dilation` appears twice below. GetPlayable puts each
  // track's clips directly after the track.
  Lookup::List<timeline::TrackAsset> tracks{other};
  Lookup::GetTracks<ScreenFaderTrack>(*director, tracks);
  EXPECT_THAT(tracks, ElementsAre(other, first, second));
  Lookup::List<timeline::PlayableAsset> assets;
  Lookup::GetPlayable<timeline::PlayableAsset>(*director, assets);
  Lookup::GetClips<TimeDilationClip>(*director, assets);
  EXPECT_THAT(assets, ElementsAre(first, other, dilation, second, fade, dilation));
}

TEST_F(Tracks, TheRelayReportsTheStatesOfEveryAnimatorUntilItIsCleared) {
  const auto relay = std::make_shared<AnimatorTraslator>();
  const auto hero = SpawnFighter("Hero", relay);
  const auto foe = SpawnFighter("Foe", relay);
  std::vector<std::string> heard;
  AnimatorTraslator::translateEvent +=
      [&](AnimatorTranslateEvent event, const engine::Ref<timeline::Animator>& animator,
          const timeline::AnimatorStateInfo& state) {
        heard.push_back(core::Format("{0} {1} {2} {3}", event, animator->gameObject()->name,
                                     state.name, state.normalizedTime));
      };

  // At double speed the foe finishes its attack within the first five steps and the hero does not,
  // so only the foe's end is heard.
  foe->speed = 2;
  hero->SetTrigger("Hit");
  foe->SetTrigger("Hit");
  StepQuarters(5);
  EXPECT_EQ(hero->transform()->localPosition.x, 4);
  // The handler refers to the local `heard`, while the event is static, so it must be cleared
  // before this test returns. The hero's attack gets five more steps, and its end must go unheard.
  AnimatorTraslator::Clear();
  StepQuarters(5);
  EXPECT_THAT(heard, ElementsAre("1 Hero Attack 0", "1 Foe Attack 0", "2 Foe Attack 1"));
}

}  // namespace
