#pragma once

#include <atomic>
#include <thread>

namespace core {

// A lock for a few instructions that neither block nor allocate; half the price of a mutex.
class SpinLock {
 public:
  void lock() {
    while (_isHeld.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
  }
  void unlock() { _isHeld.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> _isHeld = false;
};

}  // namespace core
