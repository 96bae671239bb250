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
// A narrow line divided among too many connections starves some of them: each gets so little that
// its host, or its own stall time-out, gives up on it, and a lost packet leaves it waiting for
// seconds. So a download begins with kFirst files, and the line is judged over stretches of
// kMeasure in each second of which it brought at least net::kMinBytesPerSecond, and over the
// seconds since the start before the first such stretch, to open more only: a line that stops is
// an outage, not a narrow line, and leaves the limit alone. Where the connections get less than
// kShare each, the limit falls to as many as the line gives kShare; where it would give a quarter
// more than that to more, it rises to them. A file that came at twice a share opens one more, or
// as many as its own pace would feed, so that a fast line has all of them at once; a connection
// that starves halves the limit.
//
// The limit holds back new files. Closing a connection that is under way costs what its host has
// queued for it, so connections beyond the limit are closed only while they get less than half a
// share each: then the line is plainly too narrow for them, rather than each of a few connections
// being slow on its own, as after a loss.
class ConnectionPace {
 public:
  using Clock = std::chrono::steady_clock;

  // What one connection should get of a line, at the least.
  static constexpr std::uint64_t kShare = 4 * 1024;
  // The connections at first: a line as narrow as 64 kbit feeds one, and these few leave nothing
  // to close when that shows.
  static constexpr std::size_t kFirst = 2;
  // The stretch over which the line is judged.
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

  // A connection got nothing while the others took the line.
  void OnStarved(std::size_t underWay);

  // A file is stored; its last attempt brought it at this pace.
  void OnStored(std::uint64_t bytesPerSecond);

  // Bytes a second over the last stretch that was judged, or nothing before one.
  [[nodiscard]] std::uint64_t rate() const { return _rate; }

 private:
  static constexpr std::size_t kSamples = 5;

  // As many connections as would get a share and a quarter each at this pace, so that a line
  // that feeds a few does not swing between them.
  [[nodiscard]] static std::size_t Roomy(std::uint64_t bytesPerSecond);
  [[nodiscard]] static std::uint64_t RateBetween(
      const std::pair<Clock::time_point, std::uint64_t>& from,
      const std::pair<Clock::time_point, std::uint64_t>& to);

  const std::size_t _ceiling;
  std::size_t _limit;
  // The meter at least a second apart, oldest first, with the time it was taken.
  std::array<std::pair<Clock::time_point, std::uint64_t>, kSamples> _samples{};
  std::size_t _sampleCount = 0;
  std::uint64_t _rate = 0;
  // The last stretch was judged: the line moved in each of its seconds.
  bool _isSteady = false;
  bool _isReceiving = false;
};

}  // namespace packages
