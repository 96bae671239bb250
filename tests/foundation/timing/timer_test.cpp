#include "foundation/timing/timer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/allocations.h"

namespace GameBase::Utility {
namespace {

// One character a step: x for a firing, and X for the one that ends the timer.
std::string Firings(Timer& timer, float step, std::size_t steps) {
  std::string firings;
  while (firings.size() < steps) firings += !timer.Update(step) ? '.' : timer.IsOver() ? 'X' : 'x';
  return firings;
}

TEST(Timer, FiresByItsDelayIntervalDurationAndCountAndAgainAfterReset) {
  struct Case {
    Timer timer;
    float step;
    std::string firings;
  };
  for (auto [timer, step, firings] : {
           Case{Timer::CreateOnceTimer(2), 1, ".X."},
           Case{Timer::CreateOnceTimer(0), 0, "X."},
           Case{Timer::CreatePepeatTimer(0, 1), 0.75F, ".x.x.x"},
           Case{Timer::CreatePepeatTimer(1, 1), 0.5F, "..x.x"},
           Case{Timer::CreatePepeatTimer(0, 1, 2.5F), 0.5F, ".x.x.X.."},
           Case{Timer::CreatePepeatTimer(0, 2, 3), 1, ".x.x.X.."},
           Case{Timer::CreatePepeatTimer(0, 1, 0), 1, "xxxx"},
           Case{Timer::CreateDurationTimer(1, 2), 0.5F, ".xxxX."},
           Case{Timer::CreateForeverTimer(2), 1, ".xxxx"},
       }) {
    EXPECT_EQ(Firings(timer, step, firings.size()), firings);
    timer.Pause();
    timer.Reset();
    EXPECT_EQ(Firings(timer, step, firings.size()), firings);
  }
}

TEST(Timer, StandsStillWhilePausedAndStaysOverOnceKilled) {
  Timer timer = Timer::CreateForeverTimer(3);
  EXPECT_EQ(AllocationsDuring([&] { timer.Update(1); }), 0U);
  timer.Pause();
  EXPECT_FALSE(timer.Update(10));
  timer.Resume();
  EXPECT_EQ(timer.Remaining(), 2);

  timer.Kill();
  timer.Resume();
  EXPECT_FALSE(timer.Update(10));
  EXPECT_EQ(timer.Remaining(), 0);
}

}  // namespace
}  // namespace GameBase::Utility
