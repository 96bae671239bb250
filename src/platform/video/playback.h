#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/delegate.h"
#include "platform/video/frame.h"

namespace video {

// One open video file, as a decoder offers it to the player. Main thread only, and no call waits
// for decoding. Destroying it ends its sound and joins its threads.
class Playback {
 public:
  virtual ~Playback() = default;

  // The newest frame that is due at `position`, in seconds from the start, unless it has been
  // taken before. The first frame is due at 0. Throws once the file has turned out unplayable.
  [[nodiscard]] virtual std::optional<Frame> TakeFrame(double position) = 0;

  // The sound runs in real time, and is held at first.
  virtual void SetSoundRunning(bool running) = 0;
  // From 0 to 1.
  virtual void SetVolume(float volume) = 0;
};

// Begins to decode a file. When it loops, the positions go on rising from one pass to the next.
using Decoder = core::Delegate<std::unique_ptr<Playback>(const std::filesystem::path&, bool loops)>;

}  // namespace video
