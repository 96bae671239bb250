#pragma once

#include <memory>

#include "platform/engine/time.h"
#include "platform/timeline/animator.h"
#include "platform/timeline/playable_director.h"
#include "support/engine_fixture.h"

// A director with an empty timeline.
class CutsceneFixture : public EngineFixture {
 protected:
  CutsceneFixture() { director->setPlayableAsset(asset); }

  // Frames of a quarter of a second, which adds up without rounding.
  void StepQuarters(int frames = 1) { Step(frames, std::chrono::milliseconds(250)); }

  // One frame that evaluates exactly this time.
  void PlayAt(double time) {
    director->setTime(time);
    director->Play();
    StepQuarters();
  }

  // Its state "Idle" goes to "Attack" on the trigger "Hit", and back after the two seconds of the
  // animation "Swing".
  static engine::Ref<timeline::Animator> SpawnFighter(
      const std::string& name,
      const std::shared_ptr<timeline::StateMachineBehaviour>& onAttack = nullptr) {
    auto swing = std::make_shared<timeline::AnimationClip>();
    *swing = {"Swing", 2, {{0, {}}, {2, {.position = {8, 0, 0}}}}};
    auto controller = std::make_shared<timeline::AnimatorController>();
    controller->states.push_back({.name = "Idle", .transitions = {{"Hit", "Attack"}}});
    controller->states.push_back({"Attack", swing, {{"", "Idle"}}, {onAttack}});
    const auto animator = Spawn<timeline::Animator>(name);
    animator->setController(controller);
    return animator;
  }

  const std::shared_ptr<timeline::TimelineAsset> asset =
      std::make_shared<timeline::TimelineAsset>();
  const engine::Ref<timeline::PlayableDirector> director = Spawn<timeline::PlayableDirector>();
};
