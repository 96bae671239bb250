#pragma once

#include <memory>

#include "platform/timeline/animation_clip.h"
#include "platform/timeline/timeline_asset.h"

namespace timeline {

// An animation as a clip of an AnimationTrack.
class AnimationPlayableAsset : public PlayableAsset {
 public:
  std::shared_ptr<const AnimationClip> clip;

  [[nodiscard]] std::shared_ptr<PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;
  [[nodiscard]] ClipCaps clipCaps() const override {
    return {.blending = true, .extrapolation = true};
  }
};

// Moves the object of the animator that it is bound to. Playing clips blend by their weights.
class AnimationTrack : public TrackAsset {
 public:
  [[nodiscard]] TrackTraits traits() const override;
  [[nodiscard]] std::shared_ptr<PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;
};

}  // namespace timeline
