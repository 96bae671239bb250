#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/error.h"

namespace core {

template <class Signature>
class Delegate;

// A callback that can be compared: a function plus a target.
//
//   Action<int> free = &OnCount;                  // equal to every delegate of that function
//   Action<int> member = {this, &Door::OnCount};  // equal when the target is the same too
//   Action<int> lambda = [this](int) { ... };     // equal only to its own copies
//
// A plain target is not owned; a shared_ptr target and a lambda are shared between the copies.
// Copying and calling allocate nothing. A delegate may be replaced or destroyed from inside its
// own call. Calling an empty one throws NullReferenceError.
template <class Result, class... Args>
class Delegate<Result(Args...)> {
 public:
  constexpr Delegate() = default;
  constexpr Delegate(std::nullptr_t) {}
  Delegate(const Delegate&) = default;
  Delegate(Delegate&& other) noexcept { Swap(other); }
  Delegate& operator=(Delegate other) noexcept {
    Swap(other);
    return *this;
  }

  template <class Function>
    requires std::is_function_v<Function> && std::is_invocable_r_v<Result, Function*, Args...>
  Delegate(Function* function) {
    if (!function) return;
    Store(function);
    _call = [](const Delegate& self, Args&&... args) -> Result {
      return static_cast<Result>(self.Load<Function*>()(std::forward<Args>(args)...));
    };
  }

  template <class Target, class Method, class Class>
    requires std::is_invocable_r_v<Result, Method Class::*, Target*, Args...>
  Delegate(Target* target, Method Class::* method) {
    _target = const_cast<Class*>(static_cast<const Class*>(target));
    Store(method);
    _call = [](const Delegate& self, Args&&... args) -> Result {
      return static_cast<Result>(std::invoke(self.Load<Method Class::*>(),
                                             static_cast<Class*>(self._target),
                                             std::forward<Args>(args)...));
    };
  }

  template <class Target, class Method, class Class>
  Delegate(std::shared_ptr<Target> target, Method Class::* method)
      : Delegate(target.get(), method) {
    _owned = std::move(target);
  }

  template <class Closure>
    requires std::is_class_v<Closure> &&
             (!std::same_as<Closure, Delegate>) && std::is_invocable_r_v<Result, Closure&, Args...>
  Delegate(Closure closure) {
    auto shared = std::make_shared<Closure>(std::move(closure));
    _target = shared.get();
    _owned = std::move(shared);
    _call = [](const Delegate& self, Args&&... args) -> Result {
      return static_cast<Result>(
          (*static_cast<Closure*>(self._target))(std::forward<Args>(args)...));
    };
  }

  explicit operator bool() const { return _call != nullptr; }

  Result operator()(Args... args) const {
    if (!_call) throw NullReferenceError("An empty delegate was called");
    const std::shared_ptr<const void> keepAlive = _owned;
    return _call(*this, std::forward<Args>(args)...);
  }

  // `_call` takes no part: each shared object has its own copy of it.
  bool operator==(const Delegate& other) const {
    return _target == other._target && _function == other._function;
  }

 private:
  template <class...>
  friend class Event;

  void Swap(Delegate& other) noexcept {
    std::swap(_call, other._call);
    std::swap(_target, other._target);
    std::swap(_function, other._function);
    std::swap(_owned, other._owned);
  }

  template <class Pointer>
  void Store(Pointer pointer) {
    static_assert(sizeof pointer <= sizeof _function);
    std::memcpy(_function.data(), static_cast<const void*>(&pointer), sizeof pointer);
  }

  template <class Pointer>
  [[nodiscard]] Pointer Load() const {
    Pointer pointer;
    std::memcpy(static_cast<void*>(&pointer), _function.data(), sizeof pointer);
    return pointer;
  }

  Result (*_call)(const Delegate&, Args&&...) = nullptr;
  void* _target = nullptr;
  std::array<std::byte, 2 * sizeof(void*)> _function{};
  std::shared_ptr<const void> _owned;
};

template <class... Args>
using Action = Delegate<void(Args...)>;

}  // namespace core
