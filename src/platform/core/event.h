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
namespace detail {

// Guards the list pointer of every event and the holder count of every list. It cannot be the
// event's own: a list may outlive its event. A shared_ptr would cost each raise half as much again.
extern SpinLock eventLock;

}  // namespace detail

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
  Event(const Event& other) : _list(other.Snapshot()) {}
  Event& operator=(const Event& other) {
    if (this != &other) Replace(other.Snapshot());
    return *this;
  }

  [[nodiscard]] bool empty() const { return !Snapshot(); }

  // A listener that is added twice is called twice. An empty one is ignored.
  void operator+=(const Listener& listener) {
    if (listener) Edit([&](Listeners& list) { list.push_back(listener); });
  }

  // Removes the last occurrence, if there is one.
  void operator-=(const Listener& listener) {
    Edit([&](Listeners& list) {
      const auto found = std::find(list.rbegin(), list.rend(), listener);
      if (found != list.rend()) list.erase(std::next(found).base());
    });
  }

  // Adds all the listeners of another event, in their order.
  void operator+=(const Event& chain) {
    const Hold added = chain.Snapshot();
    if (!added) return;
    Edit([&](Listeners& list) {
      list.insert(list.end(), added->listeners.begin(), added->listeners.end());
    });
  }

  // Removes the last run that consists of all the listeners of another event, if there is one.
  void operator-=(const Event& chain) {
    const Hold removed = chain.Snapshot();
    if (!removed) return;
    const Listeners& run = removed->listeners;
    Edit([&](Listeners& list) {
      const auto found = std::find_end(list.begin(), list.end(), run.begin(), run.end());
      if (found != list.end()) list.erase(found, found + std::ssize(run));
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
    const Hold list = Snapshot();
    if (!list) return;
    for (const Listener& listener : list->listeners) listener._call(listener, Args(args)...);
  }

 private:
  using Listeners = std::vector<Listener>;

  struct List {
    const Listeners listeners;
    int holders = 1;
  };

  // The list dies after the lock is released: a listener's destructor may use an event.
  struct Release {
    void operator()(List* list) const {
      std::unique_lock lock(detail::eventLock);
      if (--list->holders > 0) return;
      lock.unlock();
      delete list;
    }
  };
  using Hold = std::unique_ptr<List, Release>;

  [[nodiscard]] Hold Snapshot() const {
    const std::lock_guard lock(detail::eventLock);
    if (_list) ++_list->holders;
    return Hold(_list.get());
  }

  void Replace(Hold list) {
    const std::lock_guard lock(detail::eventLock);
    _list.swap(list);
  }

  // Changes a copy, and starts over if another thread has replaced the list meanwhile.
  template <class Change>
  void Edit(Change change) {
    while (true) {
      const Hold old = Snapshot();
      Listeners listeners = old ? old->listeners : Listeners();
      change(listeners);
      Hold changed(listeners.empty() ? nullptr : new List{std::move(listeners)});
      const std::lock_guard lock(detail::eventLock);
      if (_list == old) return _list.swap(changed);
    }
  }

  std::weak_ptr<Event*> Anchor() {
    auto fresh = std::make_shared<Event*>(this);
    const std::lock_guard lock(detail::eventLock);
    if (!_anchor) _anchor = std::move(fresh);
    return _anchor;
  }

  Hold _list;
  // Tells the subscriptions whether this event still exists.
  std::shared_ptr<Event*> _anchor;
};

}  // namespace core
