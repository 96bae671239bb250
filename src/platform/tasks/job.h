#pragma once

#include <chrono>
#include <future>
#include <stop_token>
#include <thread>

namespace tasks {

// Blocking work on a thread of its own. Destroying the job asks the work to stop and waits for it.
template <class Result>
class Job {
 public:
  // `work` takes a std::stop_token.
  template <class Work>
  explicit Job(Work work) : _work(std::move(work)), _thread(std::ref(_work)) {}

  [[nodiscard]] bool isDone() const {
    return _result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  // Waits for the work, and gives its result or throws its exception. Once only.
  Result Take() {
    _thread.join();
    return _result.get();
  }

 private:
  std::packaged_task<Result(std::stop_token)> _work;
  std::future<Result> _result = _work.get_future();
  std::jthread _thread;
};

}  // namespace tasks
