#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace packages {

// How many files a download fetches at once: as many as its line feeds, never more than its
// ceiling. One thread at a time; the clock is the caller's.
//
// A narrow line divided among too many connections starves some of them: each gets so little that
// its host, or its own stall time-out, gives up on it, and a lost packet leaves it waiting for
// seconds. So the limit falls when the connections get less than kShare each while the download as
// a whole is receiving, to as many as the line gives kShare, and halves when one of them starves.
// It rises by one for each file that is stored while the line gives the next connection its share
// too. A line that brings nothing at all is an outage, not a narrow line, and leaves the limit
// alone.
class ConnectionPace {
 public:
  using Clock = std::chrono::steady_clock;

  // What one connection should get of a line, at the least.
  static constexpr std::uint64_t kShare = 4 * 1024;
  // The stretch over which the line's rate is measured.
  static constexpr Clock::duration kMeasure = std::chrono::seconds(4);

  ConnectionPace(std::size_t ceiling, Clock::time_point start);

  [[nodiscard]] std::size_t limit() const { return _limit; }

  // Takes the download's meter, the bytes that all its connections have received so far, with
  // the number of files under way; as often as the caller likes.
  void Sample(Clock::time_point now, std::uint64_t meter, std::size_t underWay);

  // A connection got nothing while the others took the line.
  void OnStarved(std::size_t underWay);

  // A file is stored.
  void OnStored();

  // Bytes a second over the last stretch, or nothing before one has passed.
  [[nodiscard]] std::uint64_t rate() const { return _rate; }

 private:
  static constexpr std::size_t kSamples = 5;

  const std::size_t _ceiling;
  std::size_t _limit;
  // The meter at least a second apart, oldest first, with the time it was taken.
  std::array<std::pair<Clock::time_point, std::uint64_t>, kSamples> _samples{};
  std::size_t _sampleCount = 0;
  std::uint64_t _rate = 0;
  bool _isMeasured = false;
};

}  // namespace packages
