/*
 * Fades an image by writing a weighted mix of the clips' colours to it in each frame. The mixer
 * reads colours and weights from its inputs, saves the image's own colour before its first write,
 * and puts it back when the playable is destroyed.
 */
#include "presentation/timeline/screen_fader_track.h"

#include <utility>

std::shared_ptr<timeline::PlayableBehaviour> ScreenFaderClip::CreatePlayable(
    const engine::Ref<engine::GameObject>&) {
  return std::make_shared<ScreenFaderBehaviour>(template_);
}

void ScreenFaderMixerBehaviour::ProcessFrame(const timeline::Playable& playable,
                                             const engine::Ref<engine::Object>& playerData) {
  // Kept in a member because OnPlayableDestroy is not given the binding.
  m_TrackBinding = playerData.As<ui::Image>();
  if (!m_TrackBinding) return;
  if (!std::exchange(m_FirstFrameHappened, true)) m_DefaultColor = m_TrackBinding->color;

  core::Color blended(0);
  float totalWeight = 0;
  for (const timeline::Playable& input : playable.inputs) {
    if (const auto* clip = input.GetBehaviour<ScreenFaderBehaviour>()) {
      blended += clip->color * input.weight;
      totalWeight += input.weight;
    }
  }
  // The image's own colour fills the weight that the clips leave: one clip at 0.25 gives a quarter
  // of its colour and three quarters of the default.
  m_TrackBinding->color = blended + m_DefaultColor * (1 - totalWeight);
}

void ScreenFaderMixerBehaviour::OnPlayableDestroy(const timeline::Playable&) {
  m_FirstFrameHappened = false;
  if (m_TrackBinding) m_TrackBinding->color = m_DefaultColor;
}

timeline::TrackTraits ScreenFaderTrack::traits() const {
  return {typeid(ScreenFaderClip), typeid(ui::Image), {0.875f, 0.5944853f, 0.1737132f}};
}

std::shared_ptr<timeline::PlayableBehaviour> ScreenFaderTrack::CreatePlayable(
    const engine::Ref<engine::GameObject>&) {
  return std::make_shared<ScreenFaderMixerBehaviour>();
}
