#include "platform/packages/connection_pace.h"

#include <algorithm>

#include "platform/net/transport.h"

namespace packages {

ConnectionPace::ConnectionPace(std::size_t ceiling, Clock::time_point start)
    : _ceiling(std::max<std::size_t>(1, ceiling)), _limit(_ceiling) {
  _samples[0] = {start, 0};
  _sampleCount = 1;
}

void ConnectionPace::Sample(Clock::time_point now, std::uint64_t meter, std::size_t underWay) {
  if (now - _samples[_sampleCount - 1].first >= std::chrono::seconds(1)) {
    if (_sampleCount == kSamples) {
      std::shift_left(_samples.begin(), _samples.end(), 1);
      --_sampleCount;
    }
    _samples[_sampleCount++] = {now, meter};
  }
  const auto& [since, before] = _samples[0];
  if (now - since < kMeasure) return;
  const double seconds = std::chrono::duration<double>(now - since).count();
  _rate = static_cast<std::uint64_t>(static_cast<double>(meter - before) / seconds);
  _isMeasured = true;
  if (_rate < net::kMinBytesPerSecond || underWay <= 1 || _rate >= kShare * underWay) return;
  _limit = std::clamp<std::size_t>(_rate / kShare, 1, _limit);
}

void ConnectionPace::OnStarved(std::size_t underWay) {
  _limit = std::max<std::size_t>(1, std::min(_limit, underWay) / 2);
}

void ConnectionPace::OnStored() {
  if (_limit < _ceiling && (!_isMeasured || _rate >= kShare * (_limit + 1))) ++_limit;
}

}  // namespace packages
