#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace GameBase::Utility {

// A timer without a clock: its owner advances it, as a rule once a frame and in seconds.
//
// After the delay it fires at each interval, or in every step if it has none, until the duration or
// the count of firings is reached. An interval, duration or count of 0 or less means none.
class Timer final {
 public:
  Timer(float delay, float interval, float duration, std::int64_t maxTriggerCount)
      : _intervalTime(interval),
        _durationTime(duration),
        _maxTriggerCount(maxTriggerCount),
        _delayTime(delay) {}

  [[nodiscard]] static Timer CreateOnceTimer(float delay) { return {delay, -1, -1, 1}; }
  [[nodiscard]] static Timer CreatePepeatTimer(float delay, float interval) {
    return {delay, interval, -1, -1};
  }
  [[nodiscard]] static Timer CreatePepeatTimer(float delay, float interval, float duration) {
    return {delay, interval, duration, -1};
  }
  // A third argument of any integer type is a count.
  [[nodiscard]] static Timer CreatePepeatTimer(float delay, float interval,
                                               std::integral auto maxTriggerCount) {
    return {delay, interval, -1, static_cast<std::int64_t>(maxTriggerCount)};
  }
  [[nodiscard]] static Timer CreateDurationTimer(float delay, float duration) {
    return {delay, -1, duration, -1};
  }
  [[nodiscard]] static Timer CreateForeverTimer(float delay) { return {delay, -1, -1, -1}; }

  // Whether the timer fires in this step. The step in which the delay ends counts in full, time
  // beyond an interval is dropped, and a duration ends the timer only at a firing.
  bool Update(float deltaTime) {
    if (_isOver || _isPause) return false;
    _delayTimer += deltaTime;
    if (_delayTimer < _delayTime) return false;

    if (_durationTime > 0) _durationTimer += deltaTime;
    if (_intervalTime > 0) {
      _intervalTimer += deltaTime;
      if (_intervalTimer < _intervalTime) return false;
      _intervalTimer = 0;
    }
    if (_durationTime > 0 && _durationTimer >= _durationTime) _isOver = true;
    if (_maxTriggerCount > 0 && ++_triggerCount >= _maxTriggerCount) _isOver = true;
    return true;
  }

  [[nodiscard]] float DelayTime() const { return _delayTime; }
  [[nodiscard]] bool IsOver() const { return _isOver; }
  [[nodiscard]] bool IsPause() const { return _isPause; }
  // What is left of the delay, not the time to the next firing.
  [[nodiscard]] float Remaining() const {
    return _isOver ? 0 : std::max(0.0F, _delayTime - _delayTimer);
  }

  void Pause() { _isPause = true; }
  void Resume() { _isPause = false; }
  void Kill() { _isOver = true; }
  // Runs again from the start of the delay.
  void Reset() { *this = {_delayTime, _intervalTime, _durationTime, _maxTriggerCount}; }

 private:
  float _intervalTime;
  float _durationTime;
  std::int64_t _maxTriggerCount;
  float _delayTimer = 0;
  float _durationTimer = 0;
  float _intervalTimer = 0;
  std::int64_t _triggerCount = 0;
  float _delayTime;
  bool _isOver = false;
  bool _isPause = false;
};

}  // namespace GameBase::Utility
