#pragma once

#include <filesystem>
#include <optional>
#include <thread>

#include "platform/desktop/media/decoded_queue.h"
#include "platform/video/playback.h"

namespace desktop {

// The pictures of a video, decoded a few frames ahead on a thread of their own.
class PictureTrack {
 public:
  PictureTrack(const std::filesystem::path& file, bool loops);

  // As video::Playback::TakeFrame.
  [[nodiscard]] std::optional<video::Frame> TakeFrame(double position);

 private:
  void Decode(const std::filesystem::path& file, bool loops, const std::stop_token& stop);

  DecodedQueue<video::Frame> _frames;
  std::jthread _thread;
};

}  // namespace desktop
