/*
 * Runs an operation from its start to the announcement of its end. Start launches Drive, which
 * calls the virtual steps through Call, once a frame, until Succeed, Fail or Abort has set a final
 * status. Announce then runs the waiting callbacks and completes the task.
 */
#include "platform/packages/operation.h"

#include <array>
#include <utility>

#include "platform/engine/console.h"
#include "platform/tasks/waits.h"

namespace packages {

std::string_view ToString(OperationStatus status) {
  constexpr std::array kNames = {"None", "Processing", "Succeed", "Failed"};
  return kNames.at(static_cast<std::size_t>(status));
}

void Operation::Start() {
  if (_status != OperationStatus::None) return;
  _status = OperationStatus::Processing;
  Drive().Forget();
}

void Operation::Abort() {
  if (isDone()) return;
  const auto self = shared_from_this();
  // Must be read before Fail changes the status. A started operation is announced by Drive's loop,
  // so only one that never started needs AnnounceInNextFrame; doing both would announce twice.
  const bool isDriven = _status == OperationStatus::Processing;
  Fail("user abort");
  Call(&Operation::OnAbort);
  if (!isDriven) AnnounceInNextFrame().Forget();
}

void Operation::OnCompleted(core::Action<> callback) {
  if (_isAnnounced) {
    engine::Guarded(callback);
  } else {
    _callbacks.push_back(std::move(callback));
  }
}

void Operation::Succeed() {
  if (!isDone()) _status = OperationStatus::Succeed;
}

void Operation::Fail(std::string error) {
  if (isDone()) return;
  _status = OperationStatus::Failed;
  _error = std::move(error);
}

tasks::Task<> Operation::Drive() {
  Call(&Operation::OnStart);
  while (!isDone()) {
    co_await tasks::NextFrame();
    // Abort may have ended the operation during the wait, and OnUpdate must not follow OnAbort.
    if (!isDone()) Call(&Operation::OnUpdate);
  }
  Announce();
}

tasks::Task<> Operation::AnnounceInNextFrame() {
  co_await tasks::NextFrame();
  Announce();
}

void Operation::Announce() {
  _isAnnounced = true;
  for (const core::Action<>& callback : std::exchange(_callbacks, {})) engine::Guarded(callback);
  _completion.SetResult();
}

void Operation::Call(void (Operation::*step)()) {
  try {
    (this->*step)();
  } catch (const std::exception& error) {
    engine::Console::LogException(error);
    Fail(error.what());
  }
}

}  // namespace packages
