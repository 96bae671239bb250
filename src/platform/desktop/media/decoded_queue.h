#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace desktop {

// Hands decoded pieces from the thread that makes them to one that must not wait, and keeps the
// maker only a few pieces ahead.
template <class Piece>
class DecodedQueue {
 public:
  explicit DecodedQueue(std::size_t capacity) : _capacity(capacity) {}

  // Waits for room. False when a stop was requested.
  [[nodiscard]] bool Push(Piece piece, double due, const std::stop_token& stop) {
    std::unique_lock lock(_mutex);
    _hasRoom.wait(lock, stop, [this] { return _pieces.size() < _capacity; });
    if (stop.stop_requested()) return false;
    _pieces.emplace_back(due, std::move(piece));
    return true;
  }

  // The oldest piece, if it is due.
  [[nodiscard]] std::optional<Piece> Pop(double now = std::numeric_limits<double>::infinity()) {
    const std::lock_guard lock(_mutex);
    if (_pieces.empty() || _pieces.front().first > now) return std::nullopt;
    std::optional<Piece> piece = std::move(_pieces.front().second);
    _pieces.pop_front();
    _hasRoom.notify_one();
    return piece;
  }

  // Says why no more pieces will come.
  void Fail(std::exception_ptr error) {
    const std::lock_guard lock(_mutex);
    _error = std::move(error);
  }

  void RethrowIfFailed() {
    const std::lock_guard lock(_mutex);
    if (_error) std::rethrow_exception(_error);
  }

 private:
  const std::size_t _capacity;
  std::mutex _mutex;
  std::condition_variable_any _hasRoom;
  std::deque<std::pair<double, Piece>> _pieces;
  std::exception_ptr _error;
};

}  // namespace desktop
