#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/video/video_player.h"

// Stands in for the video decoder while it lives. A video that it opens has no frame until the
// test says that it is ready, and a new one at every position from then on.
class ScriptedDecoder {
 public:
  struct Video {
    // Set by the test.
    bool isReady = false;
    std::string error;

    // Set by the player.
    std::filesystem::path file;
    bool isOpen = true;
    double position = -1;
    bool isSounding = false;
    float volume = -1;
  };

  ScriptedDecoder() { video::VideoPlayer::decoder = {this, &ScriptedDecoder::Open}; }
  ScriptedDecoder(const ScriptedDecoder&) = delete;
  ScriptedDecoder& operator=(const ScriptedDecoder&) = delete;
  ~ScriptedDecoder() { video::VideoPlayer::decoder = nullptr; }

  [[nodiscard]] Video& latest() const { return *opened.at(opened.size() - 1); }

  std::vector<std::shared_ptr<Video>> opened;

 private:
  class Playback final : public video::Playback {
   public:
    explicit Playback(std::shared_ptr<Video> video) : _video(std::move(video)) {}
    ~Playback() override { _video->isOpen = _video->isSounding = false; }

    std::optional<video::Frame> TakeFrame(double position) override {
      if (!_video->error.empty()) throw core::IoError(_video->error);
      if (!_video->isReady || position == _video->position) return std::nullopt;
      _video->position = position;
      return video::Frame{1, 1, core::Bytes(4)};
    }
    void SetSoundRunning(bool running) override { _video->isSounding = running; }
    void SetVolume(float volume) override { _video->volume = volume; }

   private:
    std::shared_ptr<Video> _video;
  };

  std::unique_ptr<video::Playback> Open(const std::filesystem::path& file, bool /*loops*/) {
    opened.push_back(std::make_shared<Video>(Video{.file = file}));
    return std::make_unique<Playback>(opened.back());
  }
};
