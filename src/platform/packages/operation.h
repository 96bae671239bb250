#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/tasks/task.h"

namespace packages {

enum class OperationStatus { None = 0, Processing = 1, Succeed = 2, Failed = 3 };

[[nodiscard]] std::string_view ToString(OperationStatus status);

// Work that the package manager starts once and advances every frame until its status is final.
// Create it with make_shared; a running one keeps itself alive. Main thread only.
//
// The status changes at once, but the end is announced to waiters and callbacks only from the frame
// loop or from Start. Whoever calls Abort is therefore never surprised by what they do.
class Operation : public std::enable_shared_from_this<Operation> {
 public:
  Operation() = default;
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;
  virtual ~Operation() = default;

  [[nodiscard]] OperationStatus status() const { return _status; }
  [[nodiscard]] bool succeeded() const { return _status == OperationStatus::Succeed; }
  [[nodiscard]] bool isDone() const { return succeeded() || _status == OperationStatus::Failed; }
  // Why it failed; otherwise empty.
  [[nodiscard]] const std::string& error() const { return _error; }
  // From 0 to 1.
  [[nodiscard]] float progress() const { return _progress; }

  // Calls OnStart. Does nothing for an operation that was started or aborted before.
  void Start();

  // Fails the operation with "user abort" and calls OnAbort, unless it is done.
  void Abort();

  // Ends when the operation has, and never throws.
  tasks::Task<> Completion() const { return _completion.task(); }

  // Calls `callback` once at the end; at once if that has been announced. Its exception is logged.
  void OnCompleted(core::Action<> callback);

 protected:
  // An exception from these is logged, and fails the operation.
  virtual void OnStart() = 0;
  virtual void OnUpdate() {}
  virtual void OnAbort() {}

  // Only the first ending counts.
  void Succeed();
  void Fail(std::string error);

  void SetProgress(float progress) { _progress = progress; }

 private:
  tasks::Task<> Drive();
  tasks::Task<> AnnounceInNextFrame();
  void Announce();
  void Call(void (Operation::*step)());

  OperationStatus _status = OperationStatus::None;
  std::string _error;
  float _progress = 0;
  bool _isAnnounced = false;
  std::vector<core::Action<>> _callbacks;
  tasks::TaskSource<> _completion;
};

}  // namespace packages
