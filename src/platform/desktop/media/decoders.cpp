/*
 * Plugs file decoding into the video layer through two static function pointers. A video becomes
 * two tracks that read the same file independently, the pictures paced by the position the caller
 * passes and the sound by the audio device. A picture is decoded at once, on the calling thread.
 * InstallDecoders also changes FFmpeg's log level, which holds for the whole process.
 */
#include "platform/desktop/media/decoders.h"

#include <SDL_image.h>

#include <climits>
#include <memory>

#include "platform/core/format.h"
#include "platform/desktop/media/picture_track.h"
#include "platform/desktop/media/sound_track.h"
#include "platform/video/pictures.h"
#include "platform/video/video_player.h"

extern "C" {
#include <libavutil/log.h>
}

namespace desktop {
namespace {

class FilePlayback final : public video::Playback {
 public:
  FilePlayback(const std::filesystem::path& file, bool loops)
      : _pictures(file, loops), _sound(file, loops) {}

  std::optional<video::Frame> TakeFrame(double position) override {
    // The sound is decoded on another thread, so its failure surfaces here, where the player asks
    // for frames.
    _sound.RethrowIfFailed();
    return _pictures.TakeFrame(position);
  }
  void SetSoundRunning(bool running) override { _sound.SetRunning(running); }
  void SetVolume(float volume) override { _sound.SetVolume(volume); }

 private:
  PictureTrack _pictures;
  SoundTrack _sound;
};

std::unique_ptr<video::Playback> OpenVideo(const std::filesystem::path& file, bool loops) {
  // A missing file is reported right away; what the decoding threads find wrong comes only with a
  // later TakeFrame.
  if (!std::filesystem::is_regular_file(file)) {
    throw core::IoError(core::Format("Cannot play {0}: There is no such file", file));
  }
  return std::make_unique<FilePlayback>(file, loops);
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface Checked(SDL_Surface* surface) {
  if (!surface) throw core::FormatError(core::Format("Not a picture: {0}", SDL_GetError()));
  return {surface, &SDL_FreeSurface};
}

video::Frame DecodePicture(core::ByteView bytes) {
  // SDL takes the size as an int, so a larger one must not reach the cast below.
  if (bytes.empty() || bytes.size() > INT_MAX) throw core::FormatError("Not a picture: wrong size");
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // SDL_TRUE makes the loader close `source`, also when it fails, so nothing here has to.
  const Surface loaded = Checked(IMG_Load_RW(source, SDL_TRUE));
  // RGBA32 means the bytes R, G, B, A in memory, whatever the byte order of the machine.
  const Surface rgba = Checked(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  // Rows may be padded, so the pitch can exceed four bytes for each pixel of the width.
  return video::Frame::FromRows(rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels),
                                rgba->pitch);
}

}  // namespace

void InstallDecoders() {
  // Failures reach the console through the player's error event.
  av_log_set_level(AV_LOG_QUIET);
  video::VideoPlayer::decoder = &OpenVideo;
  video::Pictures::decoder = &DecodePicture;
}

}  // namespace desktop
