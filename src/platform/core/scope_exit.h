#pragma once

#include <utility>

namespace core {

// Runs an action on every way out of a scope, also when a waiting coroutine is destroyed.
template <class Function>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Function action) : _action(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { _action(); }

 private:
  Function _action;
};

}  // namespace core
