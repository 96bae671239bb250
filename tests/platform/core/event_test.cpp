/*
 * Checks delegates and the events built from them: when two delegates are equal, in what order
 * listeners are called, and what happens when a call clears, destroys or changes its own source.
 * Removal relies on equality, and a Subscription removes its listener when it ends.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/allocations.h"

namespace {

using core::Action;
using core::Event;

struct Counter {
  void Add(int amount) { total += amount; }
  void Subtract(int amount) { total -= amount; }
  int total = 0;
};

void Ignore(int) {}

TEST(Delegate, ComparesByFunctionAndTargetAndALambdaByIdentity) {
  Counter first;
  Counter second;
  const Action<int> add = {&first, &Counter::Add};
  EXPECT_EQ(add, Action<int>(&first, &Counter::Add));
  EXPECT_NE(add, Action<int>(&second, &Counter::Add));
  EXPECT_NE(add, Action<int>(&first, &Counter::Subtract));
  EXPECT_EQ(Action<int>(&Ignore), Action<int>(Ignore));

  const auto closure = [](int) {};
  const Action<int> lambda = closure;
  // A copy of a delegate equals it, but wrapping the same closure again makes a new identity.
  EXPECT_EQ(lambda, Action<int>(lambda));
  EXPECT_NE(lambda, Action<int>(closure));
}

TEST(Delegate, SurvivesBeingClearedByItsOwnCall) {
  core::Delegate<std::string()> callback;
  // The call clears the delegate that holds the lambda and then reads text, so the closure has to
  // be kept alive until the call returns.
  callback = [&callback, text = std::string(100, 'x')] {
    callback = nullptr;
    return text;
  };
  EXPECT_EQ(callback(), std::string(100, 'x'));
  EXPECT_THROW(callback(), core::NullReferenceError);
}

TEST(Event, CallsInOrderAndRemovesTheLastOccurrence) {
  std::string calls;
  const Action<> a = [&] { calls += 'a'; };
  const Action<> b = [&] { calls += 'b'; };
  Event<> event;
  for (const Action<>& listener : {a, b, a}) event += listener;
  event();
  // Takes the later a out of a, b, a, so the second raise adds "ab" to "aba".
  event -= a;
  // std::ref raises the event itself, since a copy could allocate.
  EXPECT_EQ(AllocationsDuring(std::ref(event)), 0u);
  EXPECT_EQ(calls, "abaab");
}

TEST(Event, ARaiseKeepsItsListenersWhenOneDestroysTheEvent) {
  auto event = std::make_unique<Event<std::string>>();
  // Destroys the event during the raise; the next listener must still be called, with its text
  // intact.
  std::string heard;
  *event += [&](std::string) { event.reset(); };
  // Ends after its event is gone, so its destructor must cope with that.
  const core::Subscription outlivesTheEvent =
      event->Subscribe([&](std::string text) { heard = text; });
  (*event)("a text too long for the short form");
  EXPECT_EQ(heard, "a text too long for the short form");
}

TEST(Event, ASubscriptionEndsWithItsHolder) {
  Counter counter;
  Event<int> event;
  core::Subscription held = event.Subscribe({&counter, &Counter::Add});
  event(1);
  // Assigning ends the earlier subscription: 1 is added, then 10 subtracted, which gives -9. Had
  // Add stayed, the total would be 1.
  held = event.Subscribe({&counter, &Counter::Subtract});
  event(10);
  held.Reset();
  EXPECT_TRUE(event.empty());
  EXPECT_EQ(counter.total, -9);
}

TEST(Event, LosesNoListenerToConcurrentChanges) {
  Event<std::atomic<int>&> event;
  {
    // The threads are joined at the end of this block, before the final count.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread) {
      threads.emplace_back([&] {
        std::atomic<int> ignored;
        for (int i = 0; i < 100; ++i) {
          // Ends with each round, so removals race with the additions below.
          const auto passing = event.Subscribe([](std::atomic<int>&) {});
          event += [](std::atomic<int>& count) { ++count; };
          event(ignored);
        }
      });
    }
  }
  std::atomic<int> count;
  event(count);
  // Four threads leave 100 listeners each, and each adds one.
  EXPECT_EQ(count, 400);
}

}  // namespace
