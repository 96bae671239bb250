#include "platform/tasks/coroutine.h"

#include "platform/tasks/scheduler.h"

namespace tasks::detail {
namespace {

core::IntrusiveList<Coroutine>& LiveCoroutines() {
  static auto& list = *new core::IntrusiveList<Coroutine>;
  return list;
}

}  // namespace

void Waiter::Wait(Coroutine& coroutine, core::IntrusiveList<Waiter>& list) {
  _coroutine = &coroutine;
  list.PushBack(*this);
  coroutine.Suspend();
}

void Waiter::Resume() {
  Unlink();
  _coroutine->Resume();
}

OutcomeBase::~OutcomeBase() {
  if (error && !_isObserved) Scheduler::ReportUnobserved(error);
}

void OutcomeBase::RethrowIfFailed() {
  _isObserved = true;
  if (error) std::rethrow_exception(error);
}

void OutcomeBase::Finish() {
  _isDone = true;
  while (!waiters.empty()) waiters.front().Resume();
}

Coroutine::Coroutine(std::shared_ptr<OutcomeBase> outcome, std::shared_ptr<const void> owner)
    : _outcome(std::move(outcome)), _owner(std::move(owner)) {
  _outcome->producer = this;
  LiveCoroutines().PushBack(*this);
}

Coroutine::~Coroutine() { _outcome->producer = nullptr; }

void Coroutine::StopAll() {
  while (!LiveCoroutines().empty()) {
    Coroutine& newest = LiveCoroutines().back();
    newest.Unlink();
    newest.Stop();
  }
}

void Coroutine::Stop() {
  _mustStop = true;
  if (_isWaiting) Suspend();
}

void Coroutine::Suspend() {
  _isWaiting = !_mustStop;
  if (_mustStop) _handle.destroy();
}

void Coroutine::Resume() {
  _isWaiting = false;
  _handle.resume();
}

// The frame goes first, so that whoever is resumed finds its arguments released.
void Coroutine::End() {
  const std::shared_ptr<OutcomeBase> outcome = _outcome;
  _handle.destroy();
  outcome->Finish();
}

}  // namespace tasks::detail
