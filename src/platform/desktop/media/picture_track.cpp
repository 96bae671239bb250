/*
 * Decodes the pictures of a file on a background thread and hands them over by due time. Decode
 * reads, converts and pushes frames, waiting whenever the queue is full; TakeFrame pops on the
 * caller's thread and never waits for a frame. A loop continues the same time line, so positions
 * keep growing from pass to pass. An exception in the thread is stored in the queue and rethrown
 * by TakeFrame.
 */
#include "platform/desktop/media/picture_track.h"

#include <cstddef>
#include <utility>

#include "platform/desktop/media/track_reader.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace desktop {
namespace {

// Both the capacity of the queue and the most frames that one TakeFrame goes through.
constexpr std::size_t kFramesAhead = 4;

// Turns decoded frames, whose size and format may change on the way, into RGBA.
class RgbaConverter {
 public:
  explicit RgbaConverter(const TrackReader& reader) : _reader(reader) {}

  video::Frame Convert(const AVFrame& source) {
    const int width = source.width;
    const int height = source.height;
    // FFmpeg keeps the old context if size and format still match, and otherwise frees it and
    // makes another. Ownership is therefore released to the call and taken back from its result.
    _scaler.reset(sws_getCachedContext(_scaler.release(), width, height,
                                       static_cast<AVPixelFormat>(source.format), width, height,
                                       AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!_scaler || !_converted) _reader.Fail("Its pictures cannot be converted");
    UseColoursOf(source);

    // The scaler may write past the end of a row, so it gets a buffer that FFmpeg has padded.
    if (_converted->width != width || _converted->height != height)
      av_frame_unref(_converted.get());
    // An empty destination gets a buffer of the right size from this call; while the size stays
    // the same, that buffer is used again.
    _reader.Check(sws_scale_frame(_scaler.get(), _converted.get(), &source));
    return video::Frame::FromRows(width, height, _converted->data[0], _converted->linesize[0]);
  }

 private:
  void UseColoursOf(const AVFrame& source) {
    // 1.0 in 16.16 fixed point, for contrast and saturation.
    constexpr int kUnchanged = 1 << 16;
    const int* matrix = sws_getCoefficients(source.colorspace);
    // The source range follows the frame, full for JPEG range and limited otherwise; the 1 asks
    // for full range in the RGBA result.
    sws_setColorspaceDetails(_scaler.get(), matrix, source.color_range == AVCOL_RANGE_JPEG, matrix,
                             1, 0, kUnchanged, kUnchanged);
  }

  const TrackReader& _reader;
  std::unique_ptr<SwsContext, decltype(&sws_freeContext)> _scaler{nullptr, &sws_freeContext};
  AvPointer<AVFrame, av_frame_free> _converted{av_frame_alloc()};
};

}  // namespace

// An exception that left the thread function would end the process, so all are caught. The queue
// is declared before the thread, so it exists when the thread starts, and still does when the
// thread's destructor requests a stop and joins.
PictureTrack::PictureTrack(const std::filesystem::path& file, bool loops)
    : _frames(kFramesAhead), _thread([this, file, loops](const std::stop_token& stop) {
        try {
          Decode(file, loops, stop);
        } catch (...) {
          _frames.Fail(std::current_exception());
        }
      }) {}

std::optional<video::Frame> PictureTrack::TakeFrame(double position) {
  _frames.RethrowIfFailed();
  std::optional<video::Frame> newest;
  // Skips frames that are already outdated: with frames due at 0.00, 0.04 and 0.08, position 0.05
  // returns the second and leaves the third. The bound matters when the caller is far behind, as
  // the decoder refills the queue meanwhile.
  for (std::size_t taken = 0; taken < kFramesAhead; ++taken) {
    std::optional<video::Frame> frame = _frames.Pop(position);
    if (!frame) break;
    newest = std::move(frame);
  }
  return newest;
}

void PictureTrack::Decode(const std::filesystem::path& file, bool loops,
                          const std::stop_token& stop) {
  TrackReader reader(file, AVMEDIA_TYPE_VIDEO);
  if (!reader.hasTrack()) reader.Fail("It has no pictures");
  RgbaConverter converter(reader);
  // With a duration of 10, a frame at 0.04 is due at 10.04 in the second pass.
  for (double passStart = 0;; passStart += reader.duration()) {
    bool isFirst = true;
    while (const AVFrame* frame = reader.NextFrame()) {
      // The first frame is due at the start of the pass whatever its own time, so a late first
      // timestamp leaves no gap.
      const double due = passStart + (std::exchange(isFirst, false) ? 0 : reader.TimeOf(*frame));
      if (!_frames.Push(converter.Convert(*frame), due, stop)) return;
    }
    // Without this, looping over a track that yields no frame would never reach Push, where a stop
    // is noticed.
    if (isFirst) reader.Fail("It has no pictures");
    // Without a duration, each pass would start at the same time as the last.
    if (!loops || reader.duration() <= 0) return;
    reader.Rewind();
  }
}

}  // namespace desktop
