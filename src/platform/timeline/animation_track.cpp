/*
 * Connects animation clips to the timeline. The asset makes a behaviour that only carries its
 * clip, and the track makes the mixer that does the work: it samples each weighted input at that
 * input's time, blends the poses and hands the result to the bound Animator.
 */
#include "platform/timeline/animation_track.h"

#include "platform/timeline/animator.h"

namespace timeline {
namespace {

struct AnimationBehaviour : PlayableBehaviour {
  std::shared_ptr<const AnimationClip> clip;
};

class AnimationMixer : public PlayableBehaviour {
 public:
  void ProcessFrame(const Playable& playable,
                    const engine::Ref<engine::Object>& playerData) override {
    const auto animator = playerData.As<Animator>();
    if (!animator) return;
    Pose blended;
    float totalWeight = 0;
    for (const Playable& input : playable.inputs) {
      const auto* behaviour = input.GetBehaviour<AnimationBehaviour>();
      if (!behaviour || !behaviour->clip || input.weight <= 0) continue;
      if (const auto pose = behaviour->clip->Sample(static_cast<float>(input.time))) {
        totalWeight += input.weight;
        // A running average: the first pose gets the fraction 1 and so replaces the default pose
        // entirely. With weights 0.5 and 0.25, the second gets 0.25 / 0.75, a third.
        blended = Blend(blended, *pose, input.weight / totalWeight);
      }
    }
    // When no clip contributes, the animator is left alone and its controller may move the object
    // in this frame.
    if (totalWeight > 0) animator->OverridePose(blended);
  }
};

}  // namespace

std::shared_ptr<PlayableBehaviour> AnimationPlayableAsset::CreatePlayable(
    const engine::Ref<engine::GameObject>&) {
  auto behaviour = std::make_shared<AnimationBehaviour>();
  behaviour->clip = clip;
  return behaviour;
}

TrackTraits AnimationTrack::traits() const {
  return {.clipType = typeid(AnimationPlayableAsset), .bindingType = typeid(Animator)};
}

std::shared_ptr<PlayableBehaviour> AnimationTrack::CreatePlayable(
    const engine::Ref<engine::GameObject>&) {
  return std::make_shared<AnimationMixer>();
}

}  // namespace timeline
