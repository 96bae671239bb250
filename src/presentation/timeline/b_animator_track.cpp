/*
 * Sets triggers on the bound animator by comparing the play state of each mixer input with that of
 * the frame before. The track creates the mixer and each clip a copy of its template behaviour,
 * which ProcessFrame reads back from the inputs. One record per input lets a trigger be set once
 * per start, while the speed rule runs in every frame that the clip plays.
 */
#include "presentation/timeline/b_animator_track.h"

#include <algorithm>

#include "foundation/timing/battle_time.h"
#include "platform/core/format.h"
#include "platform/engine/console.h"

using timeline::PlayState;

namespace {

// A floor for the clip's duration, so that the speed is not divided by zero: a 1 second animation
// in a clip of 0.05 plays at 1 / 0.1 = 10.
constexpr double kShortestStretch = 0.1;

// 0 stands both for an animator without a controller and for a name that no clip has.
float AnimationLength(const timeline::Animator& animator, const std::string& name) {
  if (!animator.controller()) return 0;
  for (const auto& clip : animator.controller()->animationClips()) {
    if (clip->name == name) return clip->length;
  }
  return 0;
}

}  // namespace

std::shared_ptr<timeline::PlayableBehaviour> BAnimatorClip::CreatePlayable(
    const engine::Ref<engine::GameObject>&) {
  return std::make_shared<BAnimatorBehaviour>(template_);
}

void BAnimatorMixerBehaviour::ProcessFrame(const timeline::Playable& playable,
                                           const engine::Ref<engine::Object>& playerData) {
  if (!playerData) return;
  const auto animator = playerData.As<timeline::Animator>();
  if (!animator) throw core::InvalidCastError("An animator track is bound to something else");

  const std::size_t count = playable.inputs.size();
  if (count == 0) return;
  // Records belong to inputs by index. When the number changes all are dropped, and a clip that is
  // already playing counts as newly started.
  if (_previousStates.size() != count) _previousStates.assign(count, {});
  for (std::size_t i = 0; i < count; ++i) {
    ProcessInput(*animator, playable.inputs[i], _previousStates[i]);
    // Stored after ProcessInput, which needs the old state to notice a start. Inputs it skipped
    // are stored too, so a clip that stops and plays again triggers again.
    _previousStates[i].state = playable.inputs[i].playState;
  }
}

void BAnimatorMixerBehaviour::ProcessInput(timeline::Animator& animator,
                                           const timeline::Playable& input,
                                           PlayableState& previous) {
  const auto* clip = input.GetBehaviour<BAnimatorBehaviour>();
  if (!clip || input.playState != PlayState::Playing) return;

  if (previous.state != PlayState::Playing &&
      clip->playMode == BAnimatorBehaviour::PlayMode::Trigger) {
    if (previous.clipDura == 0) previous.clipDura = AnimationLength(animator, clip->animationName);
    animator.SetTrigger(clip->clipName);
    engine::Console::Log(core::Format("Binder {0} Trigger {1},  clip {2}",
                                      animator.gameObject()->name, clip->clipName,
                                      _previousStates.front().clipDura));
  }

  // When several playing clips drive the speed, the last input wins.
  if (clip->scaleType == BAnimatorBehaviour::ScaleType::BattleTime) {
    animator.speed = BattleTime::timeScale();
  } else if (clip->scaleType == BAnimatorBehaviour::ScaleType::FlipToClipLength) {
    // A 2 second animation in a 4 second clip gets 2 / 4 = 0.5, half speed.
    animator.speed =
        static_cast<float>(previous.clipDura / std::max(input.duration, kShortestStretch));
  }
}

timeline::TrackTraits BAnimatorTrack::traits() const {
  return {typeid(BAnimatorClip), typeid(timeline::Animator), {0.855f, 0.8623f, 0.87f}};
}

std::shared_ptr<timeline::PlayableBehaviour> BAnimatorTrack::CreatePlayable(
    const engine::Ref<engine::GameObject>&) {
  return std::make_shared<BAnimatorMixerBehaviour>();
}
