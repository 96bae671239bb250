#include "launch/hotfix/work_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(WorkQueue, HandsEachItemToOneConsumerInItsProducersOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 5000;
  FrameWork::WorkQueue<std::unique_ptr<int>> queue;
  std::vector<std::atomic<int>> taken(kThreads * kEach);
  {
    std::vector<std::jthread> threads;
    for (int producer = 0; producer < kThreads; ++producer) {
      threads.emplace_back([&, producer] {
        for (int i = 0; i < kEach; ++i) queue.Enqueue(std::make_unique<int>(producer * kEach + i));
      });
      threads.emplace_back([&] {
        std::vector<int> last(kThreads, -1);
        for (int count = 0; count < kEach; std::this_thread::yield()) {
          while (const auto item = count < kEach ? queue.TryDequeue() : std::nullopt) {
            EXPECT_LT(std::exchange(last[**item / kEach], **item), **item);
            ++taken[**item];
            ++count;
          }
        }
      });
    }
  }
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(std::count(taken.begin(), taken.end(), 1), kThreads * kEach);
}

}  // namespace
