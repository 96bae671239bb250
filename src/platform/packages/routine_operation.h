#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/core/error.h"
#include "platform/packages/operation.h"
#include "platform/tasks/job.h"
#include "platform/tasks/routine.h"
#include "platform/tasks/waits.h"

namespace packages {

// A core::Error's message says what failed; any other error is named by its kind as well, as in
// "bad_alloc: std::bad_alloc".
inline std::string FailureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const core::Error& known) {
    return known.what();
  } catch (...) {
    return core::ErrorReport::Of(error).summary;
  }
}

// An operation that is one routine. An abort destroys the routine where it waits, and with it the
// jobs that it holds, so that no work outlives the operation.
template <class Result>
class RoutineOperation : public Operation {
 public:
  // The routine stores its result, or throws the reason for the failure.
  using Work = core::Delegate<tasks::Routine(Result*)>;

  explicit RoutineOperation(Work work) : _work(std::move(work)) {}

 protected:
  Result _result;

 private:
  void OnStart() final { _routines.Start(Run(std::exchange(_work, nullptr))); }
  void OnAbort() final { _routines.StopAll(); }

  tasks::Routine Run(Work work) {
    try {
      co_await work(&_result);
      Succeed();
    } catch (...) {
      Fail(FailureText(std::current_exception()));
    }
  }

  Work _work;
  tasks::RoutineGroup _routines;
};

// Waits for a job that the awaiting routine holds.
template <class Result>
tasks::Routine Finished(const tasks::Job<Result>* job) {
  do {
    co_await tasks::NextFrame();
  } while (!job->isDone());
}

}  // namespace packages
