#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <thread>
#include <vector>

#include "platform/desktop/media/decoded_queue.h"

namespace desktop {

class TrackReader;

// The sound of a video, decoded on a thread of its own and played on the default audio device.
// Without a device, or without sound in the file, it is silent. Main thread only.
class SoundTrack {
 public:
  SoundTrack(const std::filesystem::path& file, bool loops);
  SoundTrack(const SoundTrack&) = delete;
  SoundTrack& operator=(const SoundTrack&) = delete;
  ~SoundTrack();

  void SetRunning(bool running);
  void SetVolume(float volume) { _volume = volume; }

  // Throws the error that ended the decoding, if one has.
  void RethrowIfFailed() { _chunks.RethrowIfFailed(); }

 private:
  // Left and right in turn.
  using Samples = std::vector<float>;

  void OpenDevice();
  void Decode(const std::filesystem::path& file, bool loops, const std::stop_token& stop);
  [[nodiscard]] bool DecodePass(TrackReader& reader, const std::stop_token& stop);
  void Fill(std::span<float> output);

  DecodedQueue<Samples> _chunks;
  std::atomic<float> _volume = 1;
  std::uint32_t _device = 0;
  // The device's thread alone uses these two.
  Samples _chunk;
  std::size_t _played = 0;
  std::jthread _thread;
};

}  // namespace desktop
