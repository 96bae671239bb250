#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/timeline/animator.h"
#include "platform/timeline/timeline_asset.h"

struct BAnimatorBehaviour : timeline::PlayableBehaviour {
  enum class PlayMode : std::int32_t {
    Trigger = 0,  // sets the trigger when the clip starts
    State = 1,    // sets no trigger, and looks no length up
  };

  // What the animator's speed follows while the clip plays. It is not restored afterwards.
  enum class ScaleType : std::int32_t {
    GameTime = 0,          // nothing: it is left alone
    FlipToClipLength = 1,  // the animation is stretched over the clip; 0 in the State mode
    BattleTime = 2,        // the battle time scale
  };

  // The trigger to set.
  std::string clipName;
  // The animation whose length is stretched.
  std::string animationName;
  PlayMode playMode = PlayMode::Trigger;
  ScaleType scaleType = ScaleType::GameTime;

  // Carried for the game logic.
  std::string stateName;
  bool fitClipDuration = false;
};

class BAnimatorClip : public timeline::PlayableAsset {
 public:
  BAnimatorBehaviour template_;

  [[nodiscard]] std::shared_ptr<timeline::PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;
  [[nodiscard]] timeline::ClipCaps clipCaps() const override {
    return {.blending = template_.playMode == BAnimatorBehaviour::PlayMode::State};
  }
};

class BAnimatorMixerBehaviour : public timeline::PlayableBehaviour {
 public:
  // Throws InvalidCastError when the track is bound to something other than an animator.
  void ProcessFrame(const timeline::Playable& playable,
                    const engine::Ref<engine::Object>& playerData) override;

 private:
  struct PlayableState {
    // In the previous frame.
    timeline::PlayState state = timeline::PlayState::Paused;
    // The animation's length in seconds; 0 until it is found.
    float clipDura = 0;
  };

  void ProcessInput(timeline::Animator& animator, const timeline::Playable& input,
                    PlayableState& previous);

  std::vector<PlayableState> _previousStates;
};

// Sets an animator's triggers as its clips start, and can drive the animator's speed.
class BAnimatorTrack : public timeline::TrackAsset {
 public:
  [[nodiscard]] timeline::TrackTraits traits() const override;
  [[nodiscard]] std::shared_ptr<timeline::PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;
};
