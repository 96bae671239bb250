#pragma once

#include <concepts>
#include <type_traits>

#include "platform/tasks/job.h"
#include "platform/tasks/task.h"
#include "platform/tasks/waits.h"

namespace tasks {

// Runs blocking `work` on a thread of its own, and ends with its result or its exception in the
// first frame after it has returned. Shutdown signals the stop token and waits for the work.
template <std::invocable<std::stop_token> Work>
Task<std::invoke_result_t<Work, std::stop_token>> RunOnThread(Work work) {
  Job<std::invoke_result_t<Work, std::stop_token>> job(std::move(work));
  do {
    co_await NextFrame();
  } while (!job.isDone());
  co_return job.Take();
}

// For work that is too short to need stopping.
template <std::invocable Work>
auto RunOnThread(Work work) {
  return RunOnThread([work = std::move(work)](const std::stop_token&) mutable { return work(); });
}

}  // namespace tasks
