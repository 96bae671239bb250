/*
 * Pauses a timeline from inside: as the clip starts, it pauses the director, moves its time on by
 * one frame and raises onPause. _isPaused limits this to once per start and is cleared when the
 * graph starts or the clip itself pauses.
 */
#include "presentation/timeline/pause_clip.h"

#include <utility>

#include "platform/engine/application.h"

using timeline::PlayState;

namespace Timeline {
namespace {

constexpr int kDefaultFrameRate = 60;

// In seconds: a target of 30 gives 0.033, and a target of 0 or less falls back to 1 / 60.
float FrameTime() {
  const int target = engine::Application::targetFrameRate;
  return 1.0f / static_cast<float>(target > 0 ? target : kDefaultFrameRate);
}

}  // namespace

void PauseTimelinePlayable::OnGraphStart(const timeline::Playable&) { _isPaused = false; }

void PauseTimelinePlayable::OnBehaviourPlay(const timeline::Playable&, const timeline::FrameData&) {
  // Set before the director is touched, so a repeated or nested call ends here.
  if (std::exchange(_isPaused, true)) return;
  director->Pause();
  director->setTime(director->time() + FrameTime());
  onPause(director);
}

void PauseTimelinePlayable::OnBehaviourPause(const timeline::Playable& playable,
                                             const timeline::FrameData& info) {
  // While either state is still playing the flag stays set, so resuming the director does not
  // pause it again.
  if (playable.playState == PlayState::Paused && info.effectivePlayState == PlayState::Paused) {
    _isPaused = false;
  }
}

std::shared_ptr<timeline::PlayableBehaviour> PauseTimlineClip::CreatePlayable(
    const engine::Ref<engine::GameObject>& owner) {
  auto behaviour = std::make_shared<PauseTimelinePlayable>();
  behaviour->director = owner->GetComponent<timeline::PlayableDirector>();
  return behaviour;
}

}  // namespace Timeline
