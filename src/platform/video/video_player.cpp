#include "platform/video/video_player.h"

#include <algorithm>
#include <utility>

#include "platform/engine/time.h"

namespace video {

Decoder VideoPlayer::decoder;

void VideoPlayer::setUrl(std::string url) {
  Stop();
  _url = std::move(url);
}

void VideoPlayer::Prepare() {
  Stop();
  try {
    if (!decoder) throw core::NotSupportedError("This program has no video decoder");
    _playback = decoder(_url, isLooping);
    _state = State::Preparing;
  } catch (const std::exception& error) {
    Fail(error);
  }
}

void VideoPlayer::Play() {
  if (!isPrepared()) throw core::InvalidOperationError("The video is not prepared");
  if (isPlaying()) return;
  _state = State::Playing;
  _advancedAt = engine::Time::realtimeSinceStartup();
  ShowFrame(std::exchange(_firstFrame, {}));
  UpdateSound();
  onStarted(this);
}

void VideoPlayer::Stop() {
  _state = State::Stopped;
  _playback.reset();
  _firstFrame = {};
  _position = 0;
  HideTarget();
}

void VideoPlayer::Awake() {
  if (!isPlaying()) HideTarget();
}

void VideoPlayer::Update() {
  if (!_playback) return;
  Advance();
  std::optional<Frame> frame;
  try {
    frame = _playback->TakeFrame(_position);
  } catch (const std::exception& error) {
    Fail(error);
    return;
  }
  UpdateSound();
  if (!frame) return;

  if (isPlaying()) {
    ShowFrame(std::move(*frame));
  } else {
    _firstFrame = std::move(*frame);
    if (std::exchange(_state, State::Prepared) == State::Preparing) onPrepared(this);
  }
}

void VideoPlayer::OnApplicationPause(bool paused) {
  Advance();
  _isPaused = paused;
  if (_playback) UpdateSound();
}

void VideoPlayer::Advance() {
  const float now = engine::Time::realtimeSinceStartup();
  const float elapsed = now - std::exchange(_advancedAt, now);
  if (isPlaying() && !_isPaused) _position += elapsed;
}

void VideoPlayer::HideTarget() {
  if (!target) return;
  target->setEnabled(false);
  target->texture = nullptr;
}

void VideoPlayer::ShowFrame(Frame frame) {
  if (!target) return;
  target->texture =
      std::make_shared<ui::Texture>(frame.width, frame.height, std::move(frame.pixels));
  target->setEnabled(true);
}

void VideoPlayer::UpdateSound() {
  float volume = directVolume;
  if (audioSource) volume = audioSource->isActiveAndEnabled() ? audioSource->volume : 0;
  _playback->SetVolume(volume > 0 ? std::min(volume, 1.0f) : 0);
  _playback->SetSoundRunning(isPlaying() && !_isPaused);
}

void VideoPlayer::Fail(const std::exception& error) {
  Stop();
  onError(this, error.what());
}

}  // namespace video
