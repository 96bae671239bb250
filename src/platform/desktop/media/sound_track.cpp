/*
 * Plays the sound of a file through SDL. A background thread decodes it into chunks of interleaved
 * stereo floats and waits while the queue is full; SDL's audio thread drains the queue in Fill,
 * which never waits for a chunk and writes silence when none is ready. Where no device can be
 * opened, the video simply plays without sound.
 */
#include "platform/desktop/media/sound_track.h"

#include <SDL.h>

#include <algorithm>

#include "platform/desktop/media/track_reader.h"

extern "C" {
#include <libswresample/swresample.h>
}

namespace desktop {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kChunkLength = 1024;
// With chunks of 1024 samples per channel this is 32768 / 48000, about 0.68 seconds.
constexpr std::size_t kChunksAhead = 32;

// Turns decoded frames into the device's format. It is set up by the first one.
class StereoConverter {
 public:
  explicit StereoConverter(const TrackReader& reader) : _reader(reader) {}

  std::vector<float> Convert(const AVFrame& source) {
    if (!_resampler || !_converted) _reader.Check(AVERROR(ENOMEM));
    // Clearing the frame also wipes its format, so layout, sample format and rate are set again
    // before each conversion, which then allocates the buffer.
    av_frame_unref(_converted.get());
    av_channel_layout_default(&_converted->ch_layout, kChannels);
    _converted->format = AV_SAMPLE_FMT_FLT;
    _converted->sample_rate = kRate;
    int result = swr_convert_frame(_resampler.get(), _converted.get(), &source);
    // The source format changed on the way. Closing the resampler lets the second call set it up
    // anew from this frame.
    if (result == AVERROR_INPUT_CHANGED) {
      swr_close(_resampler.get());
      result = swr_convert_frame(_resampler.get(), _converted.get(), &source);
    }
    _reader.Check(result);
    const auto* samples = reinterpret_cast<const float*>(_converted->data[0]);
    // nb_samples counts per channel, so 1024 of them are 2048 floats.
    return {samples, samples + kChannels * _converted->nb_samples};
  }

 private:
  const TrackReader& _reader;
  AvPointer<SwrContext, swr_free> _resampler{swr_alloc()};
  AvPointer<AVFrame, av_frame_free> _converted{av_frame_alloc()};
};

}  // namespace

SoundTrack::SoundTrack(const std::filesystem::path& file, bool loops)
    : _chunks(kChunksAhead), _thread([this, file, loops](const std::stop_token& stop) {
        try {
          Decode(file, loops, stop);
        } catch (...) {
          _chunks.Fail(std::current_exception());
        }
      }) {
  // SDL opens a device paused, so Fill is not called before SetRunning(true).
  OpenDevice();
}

SoundTrack::~SoundTrack() {
  if (!_device) return;
  // Closing waits for a running callback to finish, so it has to come before the members that Fill
  // uses are destroyed.
  SDL_CloseAudioDevice(_device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundTrack::SetRunning(bool running) {
  if (_device) SDL_PauseAudioDevice(_device, !running);
}

void SoundTrack::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  const SDL_AudioSpec format{
      .freq = kRate,
      .format = AUDIO_F32SYS,
      .channels = kChannels,
      .samples = kChunkLength,
      .callback =
          [](void* track, Uint8* output, int size) {
            // SDL gives the size in bytes: 8192 of them are 2048 floats.
            static_cast<SoundTrack*>(track)->Fill(
                {reinterpret_cast<float*>(output), static_cast<std::size_t>(size) / sizeof(float)});
          },
      .userdata = this};
  // Trying to open a device where there is none fills the terminal with the driver's complaints.
  if (SDL_GetNumAudioDevices(SDL_FALSE) != 0) {
    // Allowing no changes makes SDL convert for the hardware itself, so Fill can rely on the
    // format asked for.
    _device = SDL_OpenAudioDevice(nullptr, SDL_FALSE, &format, nullptr, 0);
  }
  // Balances the initialisation above; the destructor does so only when there is a device.
  if (!_device) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundTrack::Decode(const std::filesystem::path& file, bool loops,
                        const std::stop_token& stop) {
  TrackReader reader(file, AVMEDIA_TYPE_AUDIO);
  // A video without sound is no failure. A duration shorter than one sample would make passes that
  // push nothing, and a loop of those would never notice a stop.
  if (!reader.hasTrack() || reader.duration() * kRate < 1) return;
  while (DecodePass(reader, stop) && loops) reader.Rewind();
}

// A pass is cut or padded to the file's duration, so that a loop keeps in step with the pictures.
bool SoundTrack::DecodePass(TrackReader& reader, const std::stop_token& stop) {
  constexpr double kLongestPass = 24 * 3600;
  StereoConverter converter(reader);
  // Counts floats, not sample pairs: 2.5 seconds are 120000 pairs, so 240000. The cap keeps an
  // absurd duration from overflowing the conversion.
  auto left =
      kChannels * static_cast<std::size_t>(std::min(reader.duration(), kLongestPass) * kRate);
  while (left > 0) {
    const AVFrame* frame = reader.NextFrame();
    // Once the track has run out, chunks of zeros fill the rest of the pass.
    Samples chunk = frame ? converter.Convert(*frame) : Samples(kChannels * kChunkLength);
    // Cutting the last chunk brings `left` to exactly 0; being unsigned, it must not go below.
    chunk.resize(std::min(chunk.size(), left));
    left -= chunk.size();
    // The due time is irrelevant here, as Fill pops without a time and so takes chunks in order.
    if (!_chunks.Push(std::move(chunk), 0, stop)) return false;
  }
  return true;
}

// A chunk rarely ends where the output does, so `_chunk` and `_played` carry the rest over to the
// next call.
void SoundTrack::Fill(std::span<float> output) {
  const float volume = _volume;
  auto next = output.begin();
  while (next != output.end()) {
    if (_played < _chunk.size()) {
      *next++ = volume * _chunk[_played++];
    } else if (std::optional<Samples> chunk = _chunks.Pop()) {
      _chunk = std::move(*chunk);
      _played = 0;
    } else {
      // Waiting here would stall the audio thread; the rest of this buffer stays silent and the
      // next call tries again.
      break;
    }
  }
  std::fill(next, output.end(), 0.0f);
}

}  // namespace desktop
