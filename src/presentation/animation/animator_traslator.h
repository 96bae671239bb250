#pragma once

#include <cstdint>

#include "platform/core/event.h"
#include "platform/timeline/animator.h"

enum class AnimatorTranslateEvent : std::int32_t { None = 0, OnEnter = 1, OnExit = 2 };

// Relays the entries and exits of the states that carry it, of every animator, to one event. Main
// thread only.
class AnimatorTraslator : public timeline::StateMachineBehaviour {
 public:
  static inline core::Event<AnimatorTranslateEvent, engine::Ref<timeline::Animator>,
                            timeline::AnimatorStateInfo>
      translateEvent;

  // Drops every subscriber.
  static void Clear() { translateEvent.Clear(); }

  void OnStateEnter(const engine::Ref<timeline::Animator>& animator,
                    const timeline::AnimatorStateInfo& stateInfo, int /*layerIndex*/) override {
    translateEvent(AnimatorTranslateEvent::OnEnter, animator, stateInfo);
  }

  void OnStateExit(const engine::Ref<timeline::Animator>& animator,
                   const timeline::AnimatorStateInfo& stateInfo, int /*layerIndex*/) override {
    translateEvent(AnimatorTranslateEvent::OnExit, animator, stateInfo);
  }
};
