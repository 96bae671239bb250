#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/timeline/animation_clip.h"

namespace timeline {

class Animator;

struct AnimatorStateInfo {
  std::string name;
  // Of the state's clip, in seconds.
  float length = 0;
  // How many times the clip has played since the state was entered.
  float normalizedTime = 0;
};

// Hears of a state. Every animator with the controller calls the same instance, and logs what it
// throws. Controllers have one layer, number 0.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;

  virtual void OnStateEnter(const engine::Ref<Animator>& /*animator*/,
                            const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  virtual void OnStateExit(const engine::Ref<Animator>& /*animator*/,
                           const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
};

struct AnimatorTransition {
  // Without one, the transition is taken when the state's clip has played to its end.
  std::string trigger;
  // The name of a state.
  std::string destination;
};

struct AnimatorState {
  std::string name;
  // May be null.
  std::shared_ptr<const AnimationClip> clip;
  // The first that can be taken is.
  std::vector<AnimatorTransition> transitions;
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimatorController {
  // An animator begins in the first.
  std::vector<AnimatorState> states;

  // The clips of the states, in their order.
  [[nodiscard]] std::vector<std::shared_ptr<const AnimationClip>> animationClips() const {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const AnimatorState& state : states) {
      if (state.clip) clips.push_back(state.clip);
    }
    return clips;
  }
};

}  // namespace timeline
