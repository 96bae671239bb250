#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/event.h"
#include "platform/engine/console.h"

// Listeners that are called by descending priority, and in the order they were added where that is
// equal. Main thread only.
//
// Invoke calls the listeners that were there when it began, so they may add and remove. One that
// destroys the list ends the invocation. One that invokes the list again ends it too, with a
// logged error.
template <class... Args>
class PriorityAction {
 public:
  using Callback = core::Action<Args...>;
  // Several calls that count as one listener, which equals the same calls in the same order.
  using Combined = core::Event<Args...>;

  PriorityAction() = default;
  PriorityAction(const PriorityAction&) = delete;
  PriorityAction& operator=(const PriorityAction&) = delete;
  ~PriorityAction() { Destroy(); }

  // With `checkExistence`, a listener that is there already keeps its place.
  void Add(Callback invoker, int priority = 0, bool checkExistence = true) {
    Insert({std::move(invoker), priority}, checkExistence);
  }
  void Add(const Combined& invoker, int priority = 0, bool checkExistence = true) {
    Insert({invoker, priority, invoker}, checkExistence);
  }

  // Removes every occurrence.
  void Remove(Callback invoker) { Erase({std::move(invoker)}); }
  void Remove(const Combined& invoker) { Erase({.combined = invoker}); }

  void operator+=(Callback invoker) { Add(std::move(invoker)); }
  void operator-=(Callback invoker) { Remove(std::move(invoker)); }
  void operator+=(const Combined& invoker) { Add(invoker); }
  void operator-=(const Combined& invoker) { Remove(invoker); }

  // For a list that is made when it gets its first listener.
  friend void operator+=(std::unique_ptr<PriorityAction>& list, Callback invoker) {
    if (!list) list = std::make_unique<PriorityAction>();
    *list += std::move(invoker);
  }
  friend void operator-=(std::unique_ptr<PriorityAction>& list, Callback invoker) {
    if (list) *list -= std::move(invoker);
  }

  void Clear() { _delegates.clear(); }
  void Destroy() {
    Clear();
    _snapshot->executeList.clear();
  }

  // Calls the listeners whose priority lies in the band, both bounds included. An exception is
  // logged and skips the rest. Always false.
  bool Invoke(Args... args, int priorityStart = 0,
              int priorityEnd = std::numeric_limits<int>::max()) {
    if (_delegates.empty()) return false;

    const std::shared_ptr<Snapshot> snapshot = _snapshot;
    const std::uint64_t invocation = ++snapshot->invocations;
    std::vector<Callback>& executeList = snapshot->executeList;
    executeList.clear();
    for (const Element& element : _delegates) {
      if (element.priority >= priorityStart && element.priority <= priorityEnd) {
        executeList.push_back(element.invoker);
      }
    }

    engine::Guarded([&] {
      for (std::size_t i = 0; i < executeList.size(); ++i) {
        executeList[i](args...);
        if (snapshot->invocations != invocation) {
          throw core::InvalidOperationError("A PriorityAction was invoked by its own listener");
        }
      }
    });
    executeList.clear();
    return false;
  }

 private:
  struct Element {
    [[nodiscard]] bool CallsSameAs(const Element& other) const {
      if (!combined && !other.combined) return invoker == other.invoker;
      // Taking one run of calls out of another leaves nothing only when they are the same.
      Combined rest = Calls();
      if (rest.empty()) return other.Calls().empty();
      rest -= other.Calls();
      return rest.empty();
    }

    [[nodiscard]] Combined Calls() const {
      if (combined) return *combined;
      Combined single;
      single += invoker;
      return single;
    }

    Callback invoker;
    int priority = 0;
    std::optional<Combined> combined;
  };

  // Shared with a running invocation, which may outlive the list.
  struct Snapshot {
    std::vector<Callback> executeList;
    std::uint64_t invocations = 0;
  };

  void Insert(Element added, bool checkExistence) {
    const auto isSame = [&](const Element& element) { return element.CallsSameAs(added); };
    if (checkExistence && std::ranges::any_of(_delegates, isSame)) return;
    const auto isLower = [&](const Element& element) { return element.priority < added.priority; };
    const auto place = std::ranges::find_if(_delegates, isLower);
    _delegates.insert(place, std::move(added));
  }

  void Erase(const Element& removed) {
    std::erase_if(_delegates, [&](const Element& element) { return element.CallsSameAs(removed); });
  }

  std::vector<Element> _delegates;
  std::shared_ptr<Snapshot> _snapshot = std::make_shared<Snapshot>();
};
