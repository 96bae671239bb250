#pragma once

#include <utility>

#include "platform/core/delegate.h"

namespace core {

// Undoes a registration when it is destroyed, replaced or reset.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(Action<> undo) : _undo(std::move(undo)) {}
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription other) noexcept {
    std::swap(_undo, other._undo);
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() {
    if (const Action<> undo = std::exchange(_undo, nullptr)) undo();
  }

 private:
  Action<> _undo;
};

}  // namespace core
