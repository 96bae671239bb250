#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/timeline/timeline_asset.h"

// Which time scale is dilated: that of BattleTime, the engine's, or both.
enum class TimeDilationType : std::int32_t { BattleTime = 0, GameTime = 1, Both = 2 };

[[nodiscard]] std::string_view ToString(TimeDilationType type);

struct TimeDilationBehaviour : timeline::PlayableBehaviour {
  TimeDilationType dilationType = TimeDilationType::BattleTime;
  float timeScale = 1;
};

class TimeDilationClip : public timeline::PlayableAsset {
 public:
  TimeDilationBehaviour template_;
  // Holds over the template's.
  TimeDilationType dilationType = TimeDilationType::BattleTime;

  [[nodiscard]] std::shared_ptr<timeline::PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;
  [[nodiscard]] timeline::ClipCaps clipCaps() const override {
    return {.blending = true, .extrapolation = true};
  }
};

class TimeDilationMixerBehaviour : public timeline::PlayableBehaviour {
 public:
  // What any of these mixers last wrote to the engine's time scale.
  static inline float editorScale = 1;

  void OnPlayableCreate(const timeline::Playable& playable) override;
  void ProcessFrame(const timeline::Playable& playable,
                    const engine::Ref<engine::Object>& playerData) override;
  void OnBehaviourPause(const timeline::Playable& playable,
                        const timeline::FrameData& info) override;
  void OnPlayableDestroy(const timeline::Playable& playable) override;

 private:
  // Writes the clips' weighted sum, and fills what their weight leaves with the old scale.
  void Write(float weightedSum, float totalWeight) const;
  void Restore() const { Write(0, 0); }

  TimeDilationType dilationType = TimeDilationType::BattleTime;
  float m_OldTimeScale = 1;
  float m_OldBattleTimeScale = 1;
};

// Blends a time scale from its value when the graph was built to those of the clips, and puts that
// value back when the timeline pauses or stops. The first clip's type holds for all. The battle
// time scale keeps its bounds.
class TimeDilationTrack : public timeline::TrackAsset {
 public:
  [[nodiscard]] timeline::TrackTraits traits() const override;
  [[nodiscard]] std::shared_ptr<timeline::PlayableBehaviour> CreatePlayable(
      const engine::Ref<engine::GameObject>& owner) override;
};
