#include "platform/packages/connection_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using packages::ConnectionPace;

constexpr std::uint64_t kShare = ConnectionPace::kShare;
constexpr std::size_t kFirst = ConnectionPace::kFirst;

// What a line brings in a second to so many connections.
using Shape = std::function<std::uint64_t(std::size_t connections)>;

// A narrow line brings the same to any number of connections.
Shape Narrow(std::uint64_t bytesPerSecond) {
  return [=](std::size_t) { return bytesPerSecond; };
}

// Over a long round trip each connection brings about the same, until the line is full.
Shape Long(std::uint64_t eachBytesPerSecond, std::uint64_t most = UINT64_MAX) {
  return [=](std::size_t connections) { return std::min(most, eachBytesPerSecond * connections); };
}

// Feeds the pace a line, sampled every second, with as many files under way as it allows, or
// `underWay` when that is set, and gives the limit after each second.
struct Line {
  std::vector<std::size_t> Run(const Shape& shape, int seconds, std::size_t underWay = 0) {
    std::vector<std::size_t> limits;
    for (int i = 0; i < seconds; ++i) {
      const std::size_t connections = underWay != 0 ? underWay : pace.limit();
      now += 1s;
      meter += shape(connections);
      pace.Sample(now, meter, connections);
      limits.push_back(pace.limit());
    }
    return limits;
  }

  std::size_t RunUntilEnd(const Shape& shape, int seconds, std::size_t underWay = 0) {
    return Run(shape, seconds, underWay).back();
  }

  ConnectionPace::Clock::time_point now{};
  std::uint64_t meter = 0;
  ConnectionPace pace{10, now};
};

using Limits = std::vector<std::size_t>;

TEST(ConnectionPace, BeginsWithOneAndOpensAtOnceWhereTheLineHasPlainlyRoom) {
  Line line;
  EXPECT_EQ(line.pace.limit(), kFirst);
  EXPECT_EQ(line.RunUntilEnd(Narrow(1000 * 1000), 1), 10u);

  // A stored file's pace is the line's at the least.
  const struct {
    std::uint64_t bytesPerSecond;
    std::size_t limit;
  } stored[] = {
      {2 * kShare, kFirst},     // a lone file on 64 kbit, which feeds one
      {5 * kShare / 2 - 1, 1},  // no quarter to spare for a second
      {5 * kShare / 2, 2},      //
      {10 * kShare, 8},         // a share and a quarter each for eight
      {1000 * 1000, 10},        // the ceiling
  };
  for (const auto& [bytesPerSecond, limit] : stored) {
    Line fresh;
    fresh.pace.OnStored(bytesPerSecond);
    EXPECT_EQ(fresh.pace.limit(), limit) << bytesPerSecond;
  }
  Line opened;
  opened.pace.OnStored(10 * kShare);
  opened.pace.OnStored(2 * kShare);
  EXPECT_EQ(opened.pace.limit(), 8u);
}

// Each connection over a long round trip brings less than a share, so bytes a second would keep
// the download at one; what each further connection brings opens the line up to the ceiling. The
// first second is left out, each limit is held for four, and connections that bring their full
// part open four times as many.
TEST(ConnectionPace, OpensALongLineByWhatMoreConnectionsBring) {
  Line line;
  EXPECT_EQ(line.Run(Long(3000), 16), (Limits{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 8, 8, 8, 8, 10, 10}));

  // Connections that bring from a third to two thirds of their part open twice as many; less
  // than a third, and the line is full.
  Line third;
  EXPECT_EQ(third.Run([](std::size_t n) { return 3000 + 1000 * (n - 1); }, 15),
            (Limits{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 8}));
  Line less;
  less.Run(Narrow(3000), 7);
  ASSERT_EQ(less.pace.limit(), 2u);
  EXPECT_EQ(less.RunUntilEnd(Narrow(3990), 4), 1u);
}

// On a narrow line the second connection brings nothing, and the two get less than a share each:
// the download goes back to one and stays there, where two would take turns starving each other.
// A line that is full with shares to spare keeps what it has.
TEST(ConnectionPace, GoesBackWhereOneMoreBroughtNothingAndStaysThere) {
  const struct {
    Shape shape;
    Limits limits;
  } cases[] = {
      {Narrow(7800), {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1}},      // 64 kbit
      {Long(3000, 6000), {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 8, 8, 8, 8, 2, 2, 2, 2}},  // full at two
      // Full at the ceiling, with shares to spare.
      {Long(6000, 45'000), {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 8, 8, 8, 8, 10, 10, 10, 10, 10}},
  };
  for (const auto& [shape, limits] : cases) {
    Line line;
    EXPECT_EQ(line.Run(shape, static_cast<int>(limits.size())), limits) << limits[10];
    EXPECT_EQ(line.RunUntilEnd(shape, 60), limits.back()) << limits[10];
  }
  Line narrow;
  narrow.Run(Narrow(7800), 16);
  EXPECT_EQ(narrow.pace.ToClose(2), 0u);
}

// A narrow line's bytes come in bursts, as its queue drops packets and TCP recovers them: here a
// second of 12 kB in every few, and 4 kB in the others, whatever the connections. A stretch with a
// burst is no sign that another connection brought more, nor that the line has grown, so after one
// probe the download stays at one. (A burst in the first second opens more by its pace alone.)
TEST(ConnectionPace, TakesNoBurstOfANarrowLineForWhatAnotherConnectionBrought) {
  for (int period = 5; period <= 7; ++period) {
    for (int phase = 0; phase < period - 1; ++phase) {
      Line line;
      int second = phase;
      const Shape bursts = [&second, period](std::size_t) -> std::uint64_t {
        return ++second % period == 0 ? 12'000 : 4000;
      };
      const Limits limits = line.Run(bursts, 80);
      EXPECT_LE(std::ranges::max(limits), 2u) << period << " " << phase;
      EXPECT_EQ(std::ranges::max(Limits(limits.begin() + 20, limits.end())), 1u)
          << period << " " << phase;
    }
  }
}

// A line found full is tried again, one more at a time, once a stretch at its limit brings a
// quarter more than the most that one brought while it was full; one that brings less, as a lossy
// line now and then does, is left alone, and so is one that creeps up. A line that brings twice as
// much is opened again, by probes and by its pace.
TEST(ConnectionPace, TriesAFullLineAgainWhenItsPaceGrowsByAQuarter) {
  Line line;
  ASSERT_EQ(line.RunUntilEnd(Long(3000, 6000), 18), 2u);
  EXPECT_EQ(line.RunUntilEnd(Narrow(2000), 20), 2u);
  EXPECT_EQ(line.RunUntilEnd(Narrow(7400), 12), 2u);
  EXPECT_EQ(line.RunUntilEnd(Narrow(9400), 12), 2u);
  EXPECT_EQ(line.Run(Long(7600), 12), (Limits{2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6}));
}

// Fewer files than the limit allows tell nothing of what the limit brings, nor does a line that
// stops: both leave the limit as it is until the line is judged again.
TEST(ConnectionPace, JudgesOnlyStretchesInWhichTheLineMovedWithAllItsConnectionsAtWork) {
  Line few;
  few.Run(Long(3000), 7);
  ASSERT_EQ(few.pace.limit(), 2u);
  EXPECT_EQ(few.RunUntilEnd(Long(3000), 10, 1), 2u);
  EXPECT_EQ(few.Run(Long(3000), 10), (Limits{2, 2, 2, 2, 2, 2, 3, 3, 3, 3}));

  Line dying;
  dying.Run(Long(3000), 7);
  EXPECT_EQ(dying.Run(Narrow(0), 4), (Limits{2, 2, 2, 2}));
  EXPECT_FALSE(dying.pace.isReceiving());
  EXPECT_EQ(dying.pace.ToClose(2), 0u);
  EXPECT_EQ(dying.Run(Long(3000), 16), (Limits{2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 10, 10, 10}));
  EXPECT_TRUE(dying.pace.isReceiving());
  EXPECT_EQ(dying.pace.lastSecond(), 30'000u);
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
      {4000, 2, 0},             // one beyond the limit
      {4000, 3, 2},             //
  };
  for (const auto& [bytesPerSecond, open, toClose] : cases) {
    Line line;
    line.Run(Narrow(bytesPerSecond), 5, open);
    EXPECT_EQ(line.pace.ToClose(open), toClose) << bytesPerSecond << " " << open;
  }
}

TEST(ConnectionPace, HalvesWhatIsUnderWayWhenAConnectionStarvesAndProbesNoFurther) {
  Line line;
  ASSERT_EQ(line.RunUntilEnd(Narrow(1000 * 1000), 4), 10u);
  line.pace.OnStarved(6);
  EXPECT_EQ(line.pace.limit(), 3u);
  line.pace.OnStarved(10);
  EXPECT_EQ(line.pace.limit(), 1u);
  line.pace.OnStarved(1);
  EXPECT_EQ(line.pace.limit(), 1u);

  Line full;
  ASSERT_EQ(full.RunUntilEnd(Long(3000), 16), 10u);
  full.pace.OnStarved(10);
  ASSERT_EQ(full.pace.limit(), 5u);
  EXPECT_EQ(std::ranges::max(full.Run(Narrow(15'000), 30)), 5u);
}

}  // namespace
