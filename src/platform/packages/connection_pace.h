#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace packages {

// How many files a download fetches at once: as many as its line feeds, never more than its
// ceiling. One thread at a time; the clock is the caller's.
//
// Bytes a second alone cannot tell a narrow line from a long one: over a long round trip a short
// file comes slowly on any line, and more connections bring more, where on a narrow line they
// only divide what it brings. So the line is judged by what more connections bring. A download
// begins with kFirst file, and the limit is held for stretches of kProbe while just as many files
// as it allows are under way; the download's first second, its first connection's ramp, is left
// out. After such a stretch the pace opens one more, and after the next it compares what the line
// brought with the most that a stretch brought before. Where the added connections brought at
// least a third of what as many brought before, it opens twice as many, and four times as many
// where they brought two thirds, as they do where the round trip alone holds each connection
// back, and judges again. Where they brought less, the line is full: where they also got less
// than kShare each, the limit goes back to what it was, and otherwise it stays. A full line is
// tried again, one more at a time, only once a stretch at its limit brings a quarter more than
// the most that one brought while it was full, judged on stretches that do not overlap, so that a
// line that merely creeps up is left alone. A narrow line's bytes come in bursts, as its queue
// drops packets and TCP recovers them, so the pace compares with the most that a stretch brought
// rather than the last, and takes that most over a few overlapping stretches before it first
// probes from a limit: a burst does not pass for what another connection brought. A narrow line
// thus costs one connection more for a stretch now and then, with nothing queued for it to close,
// and a long one reaches the ceiling within a few stretches.
//
// A line that brings plainly more than its connections need opens at once, without a probe: where
// the line over the stretches of kMeasure since the start, or a file that is stored, came at a
// pace that would give a quarter more than kShare to more connections, the limit rises to them.
// One connection's pace is at most what the line brings, so a fast line has all of them after its
// first file. A connection that starves halves the limit, and the line counts as full. A stretch
// in one second of which the line brought less than net::kMinBytesPerSecond is an outage, not a
// narrow line: it judges nothing, and ends a probe without a verdict.
//
// The limit holds back new files. Closing a connection that is under way costs what its host has
// queued for it, so connections beyond the limit are closed only while they get less than half a
// share each: then the line is plainly too narrow for them, rather than each of a few connections
// being slow on its own, as after a loss. One beyond the limit, as a probe that found the line
// full leaves, is never closed: it only shares what the others would get, and its file ends.
class ConnectionPace {
 public:
  using Clock = std::chrono::steady_clock;

  // What one connection should get of a line, at the least.
  static constexpr std::uint64_t kShare = 4 * 1024;
  // The connections at first: a line as narrow as 64 kbit feeds one, and one leaves nothing to
  // close when that shows.
  static constexpr std::size_t kFirst = 1;
  // How long a limit is held before what it brings is judged: long enough for the connections
  // that it opened to make their requests over a long round trip, and for a narrow line's bytes
  // to even out.
  static constexpr Clock::duration kProbe = std::chrono::seconds(4);
  // The stretch over which the line's pace is judged.
  static constexpr Clock::duration kMeasure = std::chrono::seconds(4);

  ConnectionPace(std::size_t ceiling, Clock::time_point start);

  [[nodiscard]] std::size_t limit() const { return _limit; }

  // Takes the download's meter, the bytes that all its connections have received so far, with
  // the number of files under way; as often as the caller likes.
  void Sample(Clock::time_point now, std::uint64_t meter, std::size_t underWay);

  // How many of the connections that are open now should make way.
  [[nodiscard]] std::size_t ToClose(std::size_t open) const;

  // Whether the line brought at least net::kMinBytesPerSecond in its last second.
  [[nodiscard]] bool isReceiving() const { return _isReceiving; }

  // Bytes a second in the line's last second.
  [[nodiscard]] std::uint64_t lastSecond() const { return _lastSecond; }

  // A connection got nothing while the others took the line.
  void OnStarved(std::size_t underWay);

  // A file is stored; its last attempt brought it at this pace.
  void OnStored(std::uint64_t bytesPerSecond);

  // Bytes a second over the last stretch that was judged, or nothing before one.
  [[nodiscard]] std::uint64_t rate() const { return _rate; }

 private:
  static constexpr std::size_t kSamples = 5;
  // The samples, a second apart at the least, that a probe's stretch spans.
  static constexpr std::size_t kProbeSamples = kProbe / std::chrono::seconds(1);
  static_assert(kProbeSamples < kSamples);

  // As many connections as would get a share and a quarter each at this pace, so that a line
  // that feeds a few does not swing between them.
  [[nodiscard]] static std::size_t Roomy(std::uint64_t bytesPerSecond);
  [[nodiscard]] static std::uint64_t RateBetween(
      const std::pair<Clock::time_point, std::uint64_t>& from,
      const std::pair<Clock::time_point, std::uint64_t>& to);

  // A limit of the line's own, which begins a stretch of its own, and ends a probe.
  void SetLimit(std::size_t limit);
  // After a stretch held at the limit that brought this.
  void Probe(std::uint64_t bytesPerSecond);

  const std::size_t _ceiling;
  std::size_t _limit;
  const Clock::time_point _start;
  // The meter at least a second apart, oldest first, with the time it was taken.
  std::array<std::pair<Clock::time_point, std::uint64_t>, kSamples> _samples{};
  std::size_t _sampleCount = 0;
  std::uint64_t _rate = 0;
  std::uint64_t _lastSecond = 0;
  // The last stretch was judged: the line moved in each of its seconds.
  bool _isSteady = false;
  bool _isReceiving = false;
  // Samples since the limit was set, each with as many files under way as it allows.
  std::size_t _heldSamples = 0;
  // The most that a stretch held at the limit brought since the limit was set.
  std::uint64_t _best = 0;
  // The limit before the probe under way, and the most that the line brought at it; 0 without a
  // probe.
  std::size_t _probedFrom = 0;
  std::uint64_t _rateBefore = 0;
  // More connections brought nothing more than the most that the line had brought, which is this.
  bool _isFull = false;
  std::uint64_t _fullRate = 0;
};

}  // namespace packages
