#include "platform/tasks/routine.h"

#include <utility>

namespace tasks {
namespace {

void Stop(const std::shared_ptr<detail::OutcomeBase>& routine) {
  if (routine && routine->producer) routine->producer->Stop();
}

}  // namespace

Routine::~Routine() { Stop(_outcome); }

detail::OutcomeAwaiter<void> Routine::operator co_await() {
  if (!std::exchange(_isStarted, true) && _outcome->producer) _outcome->producer->Resume();
  return detail::OutcomeAwaiter<void>(_outcome);
}

void RoutineGroup::Start(Routine routine) {
  const auto outcome = std::move(routine._outcome);
  if (_routines.size() == _routines.capacity()) {
    std::erase_if(_routines, [](const auto& other) { return other.expired(); });
  }
  _routines.push_back(outcome);
  if (!routine._isStarted && outcome->producer) outcome->producer->Resume();
}

void RoutineGroup::StopAll() {
  for (const auto& routine : std::exchange(_routines, {})) Stop(routine.lock());
}

}  // namespace tasks
