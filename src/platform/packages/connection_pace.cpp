#include "platform/packages/connection_pace.h"

#include <algorithm>

#include "platform/net/transport.h"

namespace packages {

ConnectionPace::ConnectionPace(std::size_t ceiling, Clock::time_point start)
    : _ceiling(std::max<std::size_t>(1, ceiling)), _limit(std::min(_ceiling, kFirst)) {
  _samples[0] = {start, 0};
  _sampleCount = 1;
}

void ConnectionPace::Sample(Clock::time_point now, std::uint64_t meter, std::size_t underWay) {
  if (now - _samples[_sampleCount - 1].first < std::chrono::seconds(1)) return;
  if (_sampleCount == kSamples) {
    std::shift_left(_samples.begin(), _samples.end(), 1);
    --_sampleCount;
  }
  _samples[_sampleCount++] = {now, meter};
  const std::uint64_t lastSecond =
      RateBetween(_samples[_sampleCount - 2], _samples[_sampleCount - 1]);
  _isReceiving = lastSecond >= net::kMinBytesPerSecond;

  bool hasMoved = true;
  for (std::size_t i = 1; i < _sampleCount && hasMoved; ++i) {
    hasMoved = RateBetween(_samples[i - 1], _samples[i]) >= net::kMinBytesPerSecond;
  }
  if (!hasMoved) {
    _isSteady = false;
    return;
  }
  // Before the first whole stretch, what has come since the start may open more, but not close.
  const bool isWhole = now - _samples[0].first >= kMeasure;
  const std::uint64_t rate = RateBetween(_samples[0], _samples[_sampleCount - 1]);
  const std::size_t roomy = Roomy(rate);
  if (roomy > _limit) {
    _limit = std::min(_ceiling, roomy);
  } else if (isWhole && underWay > 1 && rate < kShare * underWay) {
    _limit = std::clamp<std::size_t>(rate / kShare, 1, _limit);
  }
  _isSteady = isWhole;
  if (isWhole) _rate = rate;
}

std::size_t ConnectionPace::ToClose(std::size_t open) const {
  const bool isCrowded = _isSteady && 2 * _rate < kShare * open;
  return isCrowded && open > _limit ? open - _limit : 0;
}

void ConnectionPace::OnStarved(std::size_t underWay) {
  _limit = std::max<std::size_t>(1, std::min(_limit, underWay) / 2);
}

// One connection's pace is at most what the line brings, so it is the line's pace at the least.
void ConnectionPace::OnStored(std::uint64_t bytesPerSecond) {
  if (bytesPerSecond < 2 * kShare) return;
  _limit = std::min(_ceiling, std::max(_limit + 1, Roomy(bytesPerSecond)));
}

std::size_t ConnectionPace::Roomy(std::uint64_t bytesPerSecond) {
  return static_cast<std::size_t>(bytesPerSecond * 4 / (kShare * 5));
}

std::uint64_t ConnectionPace::RateBetween(const std::pair<Clock::time_point, std::uint64_t>& from,
                                          const std::pair<Clock::time_point, std::uint64_t>& to) {
  const double seconds = std::chrono::duration<double>(to.first - from.first).count();
  return static_cast<std::uint64_t>(static_cast<double>(to.second - from.second) / seconds);
}

}  // namespace packages
