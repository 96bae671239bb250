#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/delegate.h"
#include "platform/core/format.h"
#include "platform/engine/time.h"

// A completion record with a result: one side completes it by hand, the other polls it once a
// frame. The two share it through a shared_ptr.
//
// The producer may be on any thread. The done flag publishes `target` and `error`; everything but
// completing, UpdateTarget and `progress` belongs to the consumer, on the main thread. The consumer
// may reset the record as soon as it is done, even while `onComplete` is still running.
template <class T = void>
class AsyncCompleteOperation {
 public:
  T target{};
  std::atomic<float> progress = 0;
  std::string error;
  // Called with the result on the thread that sets the done flag.
  core::Action<const T&> onComplete;

  [[nodiscard]] bool isDone() const { return _isDone.load(std::memory_order_acquire); }

  // Each write of true notifies.
  void setIsDone(bool done) {
    if (done) {
      Complete(Lock(_mutex));
    } else {
      _isDone.store(false, std::memory_order_release);
    }
  }

  void SetComplete(T result) {
    Lock lock(_mutex);
    target = std::move(result);
    Complete(std::move(lock));
  }

  // An intermediate result, which is what a time-out then leaves.
  void UpdateTarget(T result) {
    const Lock lock(_mutex);
    target = std::move(result);
  }

  // `target`, and safe to read after a time-out while a worker may still complete the record.
  [[nodiscard]] T Current() const {
    const Lock lock(_mutex);
    return target;
  }

  // Lets a poll end the operation if it is still pending `seconds` from now: on the engine's time
  // since the scene loaded, or else on the wall clock.
  void SetTimeout(float seconds, bool useUnitTime = true) {
    if (seconds <= 0) {
      throw core::InvalidOperationError(
          core::Format("timeout must be bigger than 0 but not {0}", seconds));
    }
    _timeout = seconds;
    _usingZentuTime = useUnitTime;
    _tickStart = Now();
  }

  // -1 when none is armed.
  [[nodiscard]] float timeout() const { return _timeout; }
  [[nodiscard]] bool isTimeout() const { return _isTimeout; }

  // True while the operation is pending.
  [[nodiscard]] bool Poll() {
    if (isDone()) return false;
    if (_timeout > 0 && static_cast<float>(Now() - _tickStart) >= _timeout) TimeOut();
    return !isDone();
  }

  // Pending again, without result, callback or time-out. `progress` and `error` stay.
  void Reset() {
    Dispose();
    _usingZentuTime = true;
    _timeout = -1;
    _isTimeout = false;
    setIsDone(false);
  }

  // Lets go of the result and the callback.
  void Dispose() {
    const Lock lock(_mutex);
    target = T{};
    onComplete = nullptr;
  }

 private:
  using Lock = std::unique_lock<std::mutex>;

  // The callback works on copies: once the flag is set, the fields are the consumer's.
  void Complete(Lock lock) {
    const core::Action<const T&> callback = onComplete;
    std::optional<T> result;
    if (callback) result.emplace(target);
    _isDone.store(true, std::memory_order_release);
    lock.unlock();
    if (result) callback(*result);
  }

  void TimeOut() {
    Lock lock(_mutex);
    if (isDone()) return;
    Complete(std::move(lock));
    _isTimeout = true;
  }

  [[nodiscard]] double Now() const {
    if (_usingZentuTime) return engine::Time::timeSinceSceneLoad();
    return std::chrono::duration<double>(engine::Time::wallTime().time_since_epoch()).count();
  }

  mutable std::mutex _mutex;
  std::atomic<bool> _isDone = false;
  float _timeout = -1;
  double _tickStart = 0;
  bool _usingZentuTime = true;
  bool _isTimeout = false;
};

// The plain form: a done flag that any thread may set, and that publishes `error`.
template <>
class AsyncCompleteOperation<void> {
 public:
  std::atomic<bool> isDone = false;
  std::atomic<float> progress = 0;
  std::string error;

  // True while the operation is pending.
  [[nodiscard]] bool Poll() const { return !isDone; }
  [[nodiscard]] std::nullptr_t Current() const { return nullptr; }
  void Reset() { isDone = false; }
};
