/*
 * Opens an MP4 file with FFmpeg, picks the first track of the wanted type and hands out its
 * decoded frames one by one. The constructor opens the file and then the decoder. After that
 * NextFrame pulls from the decoder, and FeedDecoder pushes one more packet whenever it runs dry.
 * One packet and one frame are reused throughout.
 */
#include "platform/desktop/media/track_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "platform/core/format.h"

namespace desktop {
namespace {

// 16,777,216 pixels. The decoder refuses larger pictures, which bounds the memory that a file can
// claim.
constexpr std::int64_t kMostPixels = 4096 * 4096;

}  // namespace

TrackReader::TrackReader(std::filesystem::path file, AVMediaType type) : _file(std::move(file)) {
  if (!_packet || !_frame) Check(AVERROR(ENOMEM));
  OpenFile();
  for (AVStream* track : std::span(_format->streams, _format->nb_streams)) {
    if (!_track && track->codecpar->codec_type == type) {
      _track = track;
    } else {
      // Further tracks of the same type are discarded too, so the demuxer need not deliver their
      // packets.
      track->discard = AVDISCARD_ALL;
    }
  }
  if (!_track) return;
  ExpectWholeTrack();
  OpenDecoder();
}

double TrackReader::duration() const {
  double longest = 0;
  for (const AVStream* track : std::span(_format->streams, _format->nb_streams)) {
    // An unknown duration is a large negative number, so it never beats the 0 that `longest`
    // starts from.
    longest = std::max(longest, static_cast<double>(track->duration) * av_q2d(track->time_base));
  }
  return longest;
}

AVFrame* TrackReader::NextFrame() {
  while (true) {
    const int result = avcodec_receive_frame(_decoder.get(), _frame.get());
    if (result == AVERROR_EOF) return nullptr;
    // EAGAIN means that the decoder needs another packet before it can give a frame.
    if (result != AVERROR(EAGAIN)) {
      Check(result);
      return _frame.get();
    }
    FeedDecoder();
  }
}

double TrackReader::TimeOf(const AVFrame& frame) const {
  const double start =
      _track->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(_track->start_time);
  // With a start of 1024 and a time base of 1/48000, timestamp 49024 gives 1 second.
  return std::max(
      0.0, (static_cast<double>(frame.best_effort_timestamp) - start) * av_q2d(_track->time_base));
}

void TrackReader::Rewind() {
  Check(av_seek_frame(_format.get(), _track->index, 0, AVSEEK_FLAG_BACKWARD));
  // Without the flush, a decoder that has reached its end would take no more packets.
  avcodec_flush_buffers(_decoder.get());
}

int TrackReader::Check(int result) const {
  if (result >= 0) return result;
  std::array<char, AV_ERROR_MAX_STRING_SIZE> reason{};
  av_strerror(result, reason.data(), reason.size());
  Fail(reason.data());
}

void TrackReader::Fail(const char* reason) const {
  throw core::IoError(core::Format("Cannot play {0}: {1}", _file, reason));
}

void TrackReader::OpenFile() {
  // Left to guess the format, FFmpeg would also follow a playlist to wherever it points.
  const AVInputFormat* mp4 = av_find_input_format("mp4");
  if (!mp4) Check(AVERROR_DEMUXER_NOT_FOUND);
  AVFormatContext* format = nullptr;
  // The "file:" prefix keeps a name with a colon in it from being read as a protocol.
  Check(avformat_open_input(&format, ("file:" + _file.string()).c_str(), mp4, nullptr));
  _format.reset(format);
}

void TrackReader::OpenDecoder() {
  const AVCodec* codec = avcodec_find_decoder(_track->codecpar->codec_id);
  if (!codec) Check(AVERROR_DECODER_NOT_FOUND);
  _decoder.reset(avcodec_alloc_context3(codec));
  if (!_decoder) Check(AVERROR(ENOMEM));
  Check(avcodec_parameters_to_context(_decoder.get(), _track->codecpar));
  _decoder->pkt_timebase = _track->time_base;
  _decoder->max_pixels = kMostPixels;
  Check(avcodec_open2(_decoder.get(), codec, nullptr));
}

// A file with its index at the front opens even when it is cut short, and would seem to end early.
void TrackReader::ExpectWholeTrack() const {
  const AVIndexEntry* last =
      avformat_index_get_entry(_track, avformat_index_get_entries_count(_track) - 1);
  // An entry at 900 of size 200 needs 1100 bytes, so a file of 1000 fails. Without an index there
  // is nothing to check.
  if (last && last->pos > avio_size(_format->pb) - last->size) Fail("The file is cut short");
}

void TrackReader::FeedDecoder() {
  int result = 0;
  do {
    av_packet_unref(_packet.get());
    result = av_read_frame(_format.get(), _packet.get());
  } while (result >= 0 && _packet->stream_index != _track->index);

  // No packet tells the decoder to give up the frames that it holds back.
  if (result != AVERROR_EOF) Check(result);
  // NextFrame gets here only after EAGAIN, so the decoder has room for the packet.
  Check(avcodec_send_packet(_decoder.get(), result == AVERROR_EOF ? nullptr : _packet.get()));
}

}  // namespace desktop
