#include "platform/packages/connection_pace.h"

#include <algorithm>

#include "platform/net/transport.h"

namespace packages {

ConnectionPace::ConnectionPace(std::size_t ceiling, Clock::time_point start)
    : _ceiling(std::max<std::size_t>(1, ceiling)),
      _limit(std::min(_ceiling, kFirst)),
      _start(start) {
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
  _lastSecond = RateBetween(_samples[_sampleCount - 2], _samples[_sampleCount - 1]);
  _isReceiving = _lastSecond >= net::kMinBytesPerSecond;

  bool hasMoved = true;
  for (std::size_t i = 1; i < _sampleCount && hasMoved; ++i) {
    hasMoved = RateBetween(_samples[i - 1], _samples[i]) >= net::kMinBytesPerSecond;
  }
  if (!hasMoved) {
    _isSteady = false;
    _heldSamples = 0;
    _probedFrom = 0;
    return;
  }
  // Before the first whole stretch, what has come since the start may open more, but not close.
  const bool isWhole = now - _samples[0].first >= kMeasure;
  const std::uint64_t rate = RateBetween(_samples[0], _samples[_sampleCount - 1]);
  _isSteady = isWhole;
  if (isWhole) _rate = rate;
  if (Roomy(rate) > _limit) {
    SetLimit(std::min(_ceiling, Roomy(rate)));
    return;
  }

  // A probe is judged only on seconds in which as many connections as the limit allows were at
  // work, and no more.
  if (underWay != _limit) {
    _heldSamples = 0;
    _probedFrom = 0;
    return;
  }
  // The download's first second is its first connection's ramp, and tells nothing of the line.
  if (++_heldSamples < kProbeSamples || _sampleCount <= kProbeSamples) return;
  const auto& from = _samples[_sampleCount - 1 - kProbeSamples];
  if (from.first == _start) return;
  const std::uint64_t held = RateBetween(from, _samples[_sampleCount - 1]);
  _best = std::max(_best, held);
  Probe(held);
}

void ConnectionPace::Probe(std::uint64_t bytesPerSecond) {
  // A probe begins with one more, which costs little where the line is full.
  std::size_t next = _limit + 1;
  if (_probedFrom != 0) {
    // What the added connections would bring if they did as well as those before them, and what
    // they brought.
    const std::uint64_t full = _rateBefore * (_limit - _probedFrom) / _probedFrom;
    const std::uint64_t added = bytesPerSecond - std::min(bytesPerSecond, _rateBefore);
    if (3 * added < full) {
      // As many as before feed the line as well, and the added connections get less than a
      // share each.
      const std::uint64_t most = std::max(_rateBefore, bytesPerSecond);
      if (bytesPerSecond < kShare * _limit) SetLimit(_probedFrom);
      _probedFrom = 0;
      _isFull = true;
      _fullRate = most;
      return;
    }
    next = (3 * added >= 2 * full ? 4 : 2) * _limit;
  } else if (_isFull) {
    // A quarter more than the most that the line has brought while full is a line that has grown.
    // Stretches that overlap would creep up to it; each is judged after the last.
    if (_heldSamples % kProbeSamples != 0) return;
    if (4 * bytesPerSecond <= 5 * _fullRate) {
      _fullRate = std::max(_fullRate, bytesPerSecond);
      return;
    }
    _isFull = false;
  } else if (_heldSamples < 2 * kProbeSamples - 1) {
    // Before the first probe from a limit, the most is taken over a few stretches that overlap,
    // so that a narrow line's bursts are in it.
    return;
  }
  if (_limit >= _ceiling) {
    _probedFrom = 0;
    return;
  }
  const std::size_t from = _limit;
  const std::uint64_t before = _best;
  SetLimit(std::min(_ceiling, next));
  _probedFrom = from;
  _rateBefore = before;
}

void ConnectionPace::SetLimit(std::size_t limit) {
  _limit = limit;
  _heldSamples = 0;
  _probedFrom = 0;
  _best = 0;
}

std::size_t ConnectionPace::ToClose(std::size_t open) const {
  const bool isCrowded = _isSteady && 2 * _rate < kShare * open;
  return isCrowded && open > _limit + 1 ? open - _limit : 0;
}

void ConnectionPace::OnStarved(std::size_t underWay) {
  _fullRate = std::max(_rate, _best);
  SetLimit(std::max<std::size_t>(1, std::min(_limit, underWay) / 2));
  _isFull = true;
}

// One connection's pace is at most what the line brings, so it is the line's pace at the least.
void ConnectionPace::OnStored(std::uint64_t bytesPerSecond) {
  const std::size_t roomy = std::min(_ceiling, Roomy(bytesPerSecond));
  if (roomy > _limit) SetLimit(roomy);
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
