#pragma once

#include <memory>

#include "platform/timeline/timeline_asset.h"
#include "platform/ui/image.h"

struct ScreenFaderBehaviour : timeline::PlayableBehaviour {
  core::Color color{0, 0, 0, 1};
};

class ScreenFaderClip : public timeline::PlayableAsset {
 public:
  ScreenFaderBehaviour template_;

  [[nodiscard]] std::shared_ptr<timeline::PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;
  [[nodiscard]] timeline::ClipCaps clipCaps() const override { return {.blending = true}; }
};

class ScreenFaderMixerBehaviour : public timeline::PlayableBehaviour {
 public:
  void ProcessFrame(const timeline::Playable& playable,
                    const engine::Ref<engine::Object>& playerData) override;
  void OnPlayableDestroy(const timeline::Playable& playable) override;

 private:
  core::Color m_DefaultColor{0};
  engine::Ref<ui::Image> m_TrackBinding;
  bool m_FirstFrameHappened = false;
};

// Blends an image from the colour it had in the first frame to those of the clips, and gives that
// colour back when the timeline stops. Bound to anything else, it does nothing.
class ScreenFaderTrack : public timeline::TrackAsset {
 public:
  [[nodiscard]] timeline::TrackTraits traits() const override;
  [[nodiscard]] std::shared_ptr<timeline::PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;
};
