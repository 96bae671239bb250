#include "platform/tasks/coroutine.h"

#include <utility>

#include "platform/tasks/cancellation.h"
#include "platform/tasks/scheduler.h"

namespace tasks::detail {
namespace {

core::IntrusiveList<Coroutine>& LiveCoroutines() {
  static auto& list = *new core::IntrusiveList<Coroutine>;
  return list;
}

thread_local std::shared_ptr<ErrorSink> currentSink;

bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledError&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

CurrentErrorSink::CurrentErrorSink(std::shared_ptr<ErrorSink> sink)
    : _outer(std::exchange(currentSink, std::move(sink))) {}

CurrentErrorSink::~CurrentErrorSink() { currentSink = std::move(_outer); }

const std::shared_ptr<ErrorSink>& CurrentErrorSink::Get() { return currentSink; }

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
  if (!error || _isObserved) return;
  if (errorSink && errorSink->isOpen && !errorSink->error && !IsCancellation(error)) {
    errorSink->error = error;
  } else {
    Scheduler::ReportUnobserved(error);
  }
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
  _outcome->errorSink = CurrentErrorSink::Get();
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

// The frame may be gone once it returns, so the sink's switch holds copies.
void Coroutine::Resume() {
  _isWaiting = false;
  const CurrentErrorSink context(_outcome->errorSink);
  _handle.resume();
}

// The frame goes first, so that whoever is resumed finds its arguments released.
void Coroutine::End() {
  const std::shared_ptr<OutcomeBase> outcome = _outcome;
  _handle.destroy();
  outcome->Finish();
}

}  // namespace tasks::detail
