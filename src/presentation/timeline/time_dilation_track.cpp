/*
 * Blends the clips' time scales into the engine's scale, the battle scale or both.
 * OnPlayableCreate settles the type and saves both old scales; ProcessFrame sums the inputs for
 * Write, and a pause or the end goes through the same Write with zeros. The old scales are read
 * once per playable, so a change made elsewhere to a scale it drives is overwritten by the next
 * frame.
 */
#include "presentation/timeline/time_dilation_track.h"

#include <utility>

#include "foundation/timing/battle_time.h"
#include "platform/core/format.h"
#include "platform/engine/console.h"
#include "platform/engine/time.h"

std::string_view ToString(TimeDilationType type) {
  switch (type) {
    case TimeDilationType::BattleTime:
      return "BattleTime";
    case TimeDilationType::GameTime:
      return "GameTime";
    case TimeDilationType::Both:
      return "Both";
  }
  return "Unknown";
}

std::shared_ptr<timeline::PlayableBehaviour> TimeDilationClip::CreatePlayable(
    const engine::Ref<engine::GameObject>&) {
  auto behaviour = std::make_shared<TimeDilationBehaviour>(template_);
  // Replaces the type that came with the template's copy, as the mixer reads it from the
  // behaviour.
  behaviour->dilationType = dilationType;
  return behaviour;
}

void TimeDilationMixerBehaviour::OnPlayableCreate(const timeline::Playable& playable) {
  bool isFirst = true;
  for (std::size_t i = 0; i < playable.inputs.size(); ++i) {
    const auto* clip = playable.inputs[i].GetBehaviour<TimeDilationBehaviour>();
    if (!clip) continue;
    // The first dilation clip among the inputs decides. Later ones that differ are logged with
    // their input index, but are still blended under the first one's type.
    if (std::exchange(isFirst, false)) dilationType = clip->dilationType;
    if (clip->dilationType != dilationType) {
      engine::Console::LogError(core::Format(
          "TimeDilationBehaviour clip {0} 时间缩放类型不一致（第一个为{1}）", i, dilationType));
    }
  }
  // Both are saved whatever the type is, and before ProcessFrame writes either of them.
  m_OldTimeScale = engine::Time::timeScale();
  m_OldBattleTimeScale = BattleTime::timeScale();
}

void TimeDilationMixerBehaviour::ProcessFrame(const timeline::Playable& playable,
                                              const engine::Ref<engine::Object>&) {
  float weightedSum = 0;
  float totalWeight = 0;
  for (const timeline::Playable& input : playable.inputs) {
    if (const auto* clip = input.GetBehaviour<TimeDilationBehaviour>()) {
      weightedSum += input.weight * clip->timeScale;
      totalWeight += input.weight;
    }
  }
  Write(weightedSum, totalWeight);
}

void TimeDilationMixerBehaviour::OnBehaviourPause(const timeline::Playable&,
                                                  const timeline::FrameData& info) {
  if (info.effectivePlayState == timeline::PlayState::Paused) Restore();
}

// Restoring again after a pause does no harm to the result: it writes the same saved values.
void TimeDilationMixerBehaviour::OnPlayableDestroy(const timeline::Playable&) { Restore(); }

void TimeDilationMixerBehaviour::Write(float weightedSum, float totalWeight) const {
  // A scale of 0.2 at weight 0.5 over an old scale of 1 gives 0.1 + 0.5 * 1 = 0.6. With both sums
  // 0 the old scale itself comes out, which Restore relies on.
  const auto blendedWith = [&](float old) { return weightedSum + (1 - totalWeight) * old; };
  // Each of the two tests excludes one type, so Both passes them both.
  if (dilationType != TimeDilationType::BattleTime) {
    editorScale = blendedWith(m_OldTimeScale);
    engine::Time::setTimeScale(editorScale);
  }
  if (dilationType != TimeDilationType::GameTime) {
    BattleTime::setTimeScale(blendedWith(m_OldBattleTimeScale));
  }
}

timeline::TrackTraits TimeDilationTrack::traits() const {
  return {.clipType = typeid(TimeDilationClip), .color = {0.855f, 0.8623f, 0.87f}};
}

std::shared_ptr<timeline::PlayableBehaviour> TimeDilationTrack::CreatePlayable(
    const engine::Ref<engine::GameObject>&) {
  return std::make_shared<TimeDilationMixerBehaviour>();
}
