#pragma once

#include <memory>
#include <vector>

#include "platform/tasks/coroutine.h"

namespace tasks {

// Stepwise work that has an owner and ends with it. Main thread only.
//
// Calling a routine runs nothing. It is started by a RoutineGroup (every component has one) or by
// being awaited, and then runs to its first real wait inside that call. It waits on the same
// things as a Task. When its owner ends it is destroyed where it waits: its locals are released
// and none of its further steps run. If it is running at that moment, it goes on to its next wait.
class [[nodiscard]] Routine {
  struct InitialAwaiter : std::suspend_always {
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const {
      handle.promise().Suspend();
    }
  };

 public:
  using promise_type = detail::Promise<Routine, void, InitialAwaiter>;

  explicit Routine(std::shared_ptr<detail::Outcome<void>> outcome) : _outcome(std::move(outcome)) {}
  Routine(Routine&&) noexcept = default;
  ~Routine();

  // The routine is owned by the coroutine that awaits it, and throws into it.
  detail::OutcomeAwaiter<void> operator co_await();

 private:
  friend class RoutineGroup;

  std::shared_ptr<detail::Outcome<void>> _outcome;
  bool _isStarted = false;
};

// Owns running routines. An exception that ends one of them is logged.
class RoutineGroup {
 public:
  RoutineGroup() = default;
  RoutineGroup(const RoutineGroup&) = delete;
  RoutineGroup& operator=(const RoutineGroup&) = delete;
  ~RoutineGroup() { StopAll(); }

  void Start(Routine routine);
  void StopAll();

 private:
  std::vector<std::weak_ptr<detail::OutcomeBase>> _routines;
};

}  // namespace tasks
