#include "platform/packages/connection_pace.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using packages::ConnectionPace;

constexpr std::uint64_t kShare = ConnectionPace::kShare;
constexpr std::size_t kFirst = ConnectionPace::kFirst;

// Feeds the pace a line of this many bytes a second, sampled every second for `seconds`, with
// `underWay` files under way, and gives the limit.
struct Line {
  std::size_t Run(std::uint64_t bytesPerSecond, int seconds, std::size_t underWay) {
    for (int i = 0; i < seconds; ++i) {
      now += 1s;
      meter += bytesPerSecond;
      pace.Sample(now, meter, underWay);
    }
    return pace.limit();
  }

  ConnectionPace::Clock::time_point now{};
  std::uint64_t meter = 0;
  ConnectionPace pace{10, now};
};

TEST(ConnectionPace, BeginsWithAFewAndOpensUpAsTheLineAllows) {
  Line line;
  EXPECT_EQ(line.pace.limit(), kFirst);
  EXPECT_EQ(line.Run(1000 * 1000, 1, kFirst), 10u);

  Line narrow;
  EXPECT_EQ(narrow.Run(8000, 1, kFirst), kFirst);
  EXPECT_EQ(narrow.Run(11'000, 1, kFirst), kFirst);

  Line stored;
  stored.pace.OnStored(2 * kShare - 1);
  EXPECT_EQ(stored.pace.limit(), kFirst);
  for (int i = 0; i < 3; ++i) stored.pace.OnStored(2 * kShare);
  EXPECT_EQ(stored.pace.limit(), kFirst + 3);
  stored.pace.OnStored(1000 * 1000);
  EXPECT_EQ(stored.pace.limit(), 10u);

  Line fast;
  fast.pace.OnStored(10 * kShare);
  EXPECT_EQ(fast.pace.limit(), 8u);
}

TEST(ConnectionPace, SettlesOnWhatANarrowLineFeedsAndLeavesAFastOrADeadOneAlone) {
  const struct {
    std::uint64_t bytesPerSecond;
    std::size_t limit;
  } cases[] = {
      {1000 * 1000, 10},     // loopback or a fast line
      {10 * kShare, 8},      // a share each for ten, a quarter more for eight
      {5 * kShare, 4},       //
      {3 * kShare, kFirst},  // no quarter to spare for a third
      {8000, 1},             // 64 kbit
      {0, kFirst},           // an outage is no narrow line
      {1000, kFirst},        // nor a host that trickles below the floor
  };
  for (const auto& [bytesPerSecond, limit] : cases) {
    Line line;
    EXPECT_EQ(line.Run(bytesPerSecond, 10, 10), limit) << bytesPerSecond;
  }
}

// Without the quarter to spare, a line that feeds one would open a second, and close it again.
TEST(ConnectionPace, OpensMoreOnlyWithAQuarterToSpare) {
  Line line;
  ASSERT_EQ(line.Run(8000, 5, 2), 1u);
  EXPECT_EQ(line.Run(2 * kShare + 500, 5, 1), 1u);
  EXPECT_EQ(line.Run(5 * kShare / 2, 5, 1), 2u);
}

// Closing a connection costs what the host has queued for it, so only those of a line that is
// plainly too narrow for them make way; fewer that are each slow on their own go on.
TEST(ConnectionPace, ClosesConnectionsBeyondTheLimitOnlyWhereTheLineIsPlainlyTooNarrow) {
  const struct {
    std::uint64_t bytesPerSecond;
    std::size_t open;
    std::size_t toClose;
  } cases[] = {
      {8000, 10, 9},            // 64 kbit
      {5 * kShare - 1, 10, 7},  // just short of half a share each
      {5 * kShare, 10, 0},      // half a share each
      {3 * kShare, 3, 0},       // a few, each slow on its own
      {0, 10, 0},               // an outage
  };
  for (const auto& [bytesPerSecond, open, toClose] : cases) {
    Line line;
    line.Run(bytesPerSecond, 5, open);
    EXPECT_EQ(line.pace.ToClose(open), toClose) << bytesPerSecond << " " << open;
  }
}

// A line that stops is an outage: the bytes before it tell nothing of the line.
TEST(ConnectionPace, JudgesOnlyAStretchInEachSecondOfWhichTheLineMovedWithSeveralOnIt) {
  Line line;
  EXPECT_EQ(line.Run(8000, 3, 10), kFirst);
  EXPECT_EQ(line.Run(8000, 1, 10), 1u);
  EXPECT_TRUE(line.pace.isReceiving());

  Line dying;
  ASSERT_EQ(dying.Run(45'000, 4, 10), 8u);
  EXPECT_EQ(dying.Run(0, 1, 10), 8u);
  EXPECT_FALSE(dying.pace.isReceiving());
  EXPECT_EQ(dying.pace.ToClose(10), 0u);

  Line alone;
  EXPECT_EQ(alone.Run(8000, 10, 1), kFirst);
}

TEST(ConnectionPace, HalvesWhatIsUnderWayWhenAConnectionStarvesButKeepsOne) {
  Line line;
  ASSERT_EQ(line.Run(1000 * 1000, 4, kFirst), 10u);
  line.pace.OnStarved(6);
  EXPECT_EQ(line.pace.limit(), 3u);
  line.pace.OnStarved(10);
  EXPECT_EQ(line.pace.limit(), 1u);
  line.pace.OnStarved(1);
  EXPECT_EQ(line.pace.limit(), 1u);
}

}  // namespace
