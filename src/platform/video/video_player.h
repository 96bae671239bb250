#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/engine/component.h"
#include "platform/ui/raw_image.h"
#include "platform/video/audio_source.h"
#include "platform/video/playback.h"

namespace video {

// Plays a video file into a raw image, in real time. It is held while the application is
// paused, and stops when it is disabled.
class VideoPlayer : public engine::Component {
 public:
  // Set by the embedding program. Without one, every Prepare ends in the error event.
  static Decoder decoder;

  // Shows the video from Play until Stop, and is disabled otherwise.
  engine::Ref<ui::RawImage> target;
  // Read by Prepare. A video that does not loop holds its last frame.
  bool isLooping = false;
  // The sound goes through the audio source if there is one, and otherwise straight out.
  engine::Ref<AudioSource> audioSource;
  float directVolume = 1;

  core::Event<const engine::Ref<VideoPlayer>&> onPrepared;
  // Raised when the first frame is shown.
  core::Event<const engine::Ref<VideoPlayer>&> onStarted;
  // The player has stopped by then. It can be raised inside Prepare.
  core::Event<const engine::Ref<VideoPlayer>&, std::string_view> onError;

  // The file's path. Setting it stops the player.
  [[nodiscard]] const std::string& url() const { return _url; }
  void setUrl(std::string url);

  // Opens the file anew and decodes its first frame, without waiting for that.
  void Prepare();
  [[nodiscard]] bool isPrepared() const { return _state >= State::Prepared; }

  // Throws InvalidOperationError unless the player is prepared.
  void Play();
  [[nodiscard]] bool isPlaying() const { return _state == State::Playing; }

  // Closes the file.
  void Stop();

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }
  void OnApplicationPause(bool paused) override;

 private:
  enum class State { Stopped, Preparing, Prepared, Playing };

  void Advance();
  void HideTarget();
  void ShowFrame(Frame frame);
  void UpdateSound();
  void Fail(const std::exception& error);

  std::string _url;
  State _state = State::Stopped;
  std::unique_ptr<Playback> _playback;
  Frame _firstFrame;
  double _position = 0;
  // The real time up to which `_position` has been advanced.
  float _advancedAt = 0;
  bool _isPaused = false;
};

}  // namespace video
