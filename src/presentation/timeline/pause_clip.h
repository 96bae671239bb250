#pragma once

#include <memory>

#include "platform/core/event.h"
#include "platform/timeline/playable_director.h"

namespace Timeline {

class PauseTimelinePlayable : public timeline::PlayableBehaviour {
 public:
  // Raised with the director that a pause clip has paused.
  static inline core::Event<engine::Ref<timeline::PlayableDirector>> onPause;

  engine::Ref<timeline::PlayableDirector> director;

  void OnGraphStart(const timeline::Playable& playable) override;
  void OnBehaviourPlay(const timeline::Playable& playable,
                       const timeline::FrameData& info) override;
  void OnBehaviourPause(const timeline::Playable& playable,
                        const timeline::FrameData& info) override;

 private:
  bool _isPaused = false;
};

// Pauses its director, one frame further on, once each time the clip starts.
class PauseTimlineClip : public timeline::PlayableAsset {
 public:
  [[nodiscard]] std::shared_ptr<timeline::PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;
};

}  // namespace Timeline
