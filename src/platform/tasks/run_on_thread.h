#pragma once

#include <chrono>
#include <future>
#include <thread>
#include <type_traits>

#include "platform/tasks/task.h"
#include "platform/tasks/waits.h"

namespace tasks {

// Runs blocking `work` on a thread of its own, and ends with its result or its exception in the
// first frame after it has returned. Shutdown waits for the work.
template <class Work>
Task<std::invoke_result_t<Work>> RunOnThread(Work work) {
  std::packaged_task<std::invoke_result_t<Work>()> job(std::move(work));
  auto result = job.get_future();
  std::jthread thread(std::ref(job));
  while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    co_await NextFrame();
  }
  thread.join();
  co_return result.get();
}

}  // namespace tasks
