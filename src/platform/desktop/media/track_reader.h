#pragma once

#include <filesystem>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace desktop {

// Owns an FFmpeg object, given the function that frees it through its address.
template <class T, void (*Free)(T**)>
struct AvDeleter {
  void operator()(T* object) const { Free(&object); }
};
template <class T, void (*Free)(T**)>
using AvPointer = std::unique_ptr<T, AvDeleter<T, Free>>;

// Decodes the pictures or the sound of an MP4 file, blocking. One thread at a time.
//
// Each track has a reader of its own, so neither waits for the other however the file interleaves
// them. The file may come from a server: whatever it holds, no other file or address is opened.
// Every failure is an IoError that names the file.
class TrackReader {
 public:
  TrackReader(std::filesystem::path file, AVMediaType type);

  // Whether the file has a track of that type. Nothing below may be called without one.
  [[nodiscard]] bool hasTrack() const { return _track != nullptr; }
  // Of the whole file, in seconds.
  [[nodiscard]] double duration() const;

  // Valid until the next call. Null at the end.
  [[nodiscard]] AVFrame* NextFrame();
  // In seconds from the start of the track, wherever the file's timestamps begin. The sound is
  // played from its first sample, so the pictures are timed from their first too.
  [[nodiscard]] double TimeOf(const AVFrame& frame) const;
  void Rewind();

  // Passes an FFmpeg result on, unless it is an error code.
  int Check(int result) const;
  [[noreturn]] void Fail(const char* reason) const;

 private:
  void OpenFile();
  void OpenDecoder();
  void ExpectWholeTrack() const;
  void FeedDecoder();

  std::filesystem::path _file;
  AvPointer<AVFormatContext, avformat_close_input> _format;
  AVStream* _track = nullptr;
  AvPointer<AVCodecContext, avcodec_free_context> _decoder;
  AvPointer<AVPacket, av_packet_free> _packet{av_packet_alloc()};
  AvPointer<AVFrame, av_frame_free> _frame{av_frame_alloc()};
};

}  // namespace desktop
