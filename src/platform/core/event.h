#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/spin_lock.h"
#include "platform/core/subscription.h"

namespace core {

// An ordered list of listeners. Any thread may add, remove and raise.
//
// Raising calls the listeners that were there when it began, in the order they were added, so a
// listener may change the list or destroy the event's owner. An exception from a listener skips
// the later ones and reaches the raiser. Raising allocates nothing.
template <class... Args>
class Event {
 public:
  using Listener = Action<Args...>;

  constexpr Event() = default;
  Event(const Event& other) : _listeners(other.Snapshot()) {}
  Event& operator=(const Event& other) {
    if (this != &other) Replace(other.Snapshot());
    return *this;
  }

  [[nodiscard]] bool empty() const { return !Snapshot(); }

  // A listener that is added twice is called twice. An empty one is ignored.
  void operator+=(const Listener& listener) {
    if (listener) Edit([&](List& list) { list.push_back(listener); });
  }

  // Removes the last occurrence, if there is one.
  void operator-=(const Listener& listener) {
    Edit([&](List& list) {
      const auto found = std::find(list.rbegin(), list.rend(), listener);
      if (found != list.rend()) list.erase(std::next(found).base());
    });
  }

  // Adds a listener for as long as the result lives. The event may be destroyed first.
  Subscription Subscribe(Listener listener) {
    *this += listener;
    return Subscription([anchor = Anchor(), listener = std::move(listener)] {
      if (const auto event = anchor.lock()) **event -= listener;
    });
  }

  void Clear() { Replace(nullptr); }

  void operator()(Args... args) const {
    const ListPointer listeners = Snapshot();
    if (!listeners) return;
    for (const Listener& listener : *listeners) listener._call(listener, Args(args)...);
  }

 private:
  using List = std::vector<Listener>;
  using ListPointer = std::shared_ptr<const List>;

  ListPointer Snapshot() const {
    const std::lock_guard lock(_lock);
    return _listeners;
  }

  // The old list dies after the lock is released: a listener's destructor may use this event.
  void Replace(ListPointer listeners) {
    const std::lock_guard lock(_lock);
    _listeners.swap(listeners);
  }

  // Changes a copy, and starts over if another thread has replaced the list meanwhile.
  template <class Change>
  void Edit(Change change) {
    while (true) {
      const ListPointer old = Snapshot();
      List list = old ? *old : List();
      change(list);
      ListPointer changed = list.empty() ? nullptr : std::make_shared<List>(std::move(list));
      const std::lock_guard lock(_lock);
      if (_listeners == old) return _listeners.swap(changed);
    }
  }

  std::weak_ptr<Event*> Anchor() {
    auto fresh = std::make_shared<Event*>(this);
    const std::lock_guard lock(_lock);
    if (!_anchor) _anchor = std::move(fresh);
    return _anchor;
  }

  mutable SpinLock _lock;
  ListPointer _listeners;
  // Tells the subscriptions whether this event still exists.
  std::shared_ptr<Event*> _anchor;
};

}  // namespace core
