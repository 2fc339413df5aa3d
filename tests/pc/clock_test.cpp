// The tick clock: tick boundaries, the end of the day and midnight.
#include "pc/clock.h"

#include <gtest/gtest.h>

namespace {

using pc::Clock;

// A host whose time of day the test sets.
struct SetTime : pc::NullHost {
  double Now() override { return now; }
  double now = 0;
};

// A tick lasts about 54.9 ms, so a day of 86400 s holds 1573040.04 of them, slightly more than a
// whole number.
constexpr double kTick = 65536.0 / 1193180.0;

TEST(Clock, TicksStartAtTheirBoundaries) {
  // Each boundary is probed a microsecond to either side, because k * kTick itself may round into
  // either tick.
  for (uint32_t k : {1u, 2u, 18u, 19u, 1000u, 65536u, 786520u, 1500000u, 1573039u}) {
    const double boundary = k * kTick;
    EXPECT_EQ(Clock::TicksAt(boundary - 1e-6), k - 1) << k;
    EXPECT_EQ(Clock::TicksAt(boundary + 1e-6), k) << k;
  }
  EXPECT_EQ(Clock::TicksAt(0), 0u);
  EXPECT_EQ(Clock::TicksAt(1.0), 18u);    // 18.2065 ticks
  EXPECT_EQ(Clock::TicksAt(3600.0), 65543u);  // 65543.3
}

TEST(Clock, TheLastTickHoldsUntilMidnightThenZero) {
  SetTime host;
  const Clock clock(host);
  // Tick 1573040 would begin at about 86399.998 s, so the last two times lie past it and must
  // still give 1573039.
  for (double t : {1573039 * kTick + 1e-6, 86399.95, 86399.999, 86399.999999}) {
    host.now = t;
    EXPECT_EQ(clock.Ticks(), Clock::kTicksPerDay - 1) << t;
  }
  host.now = 0;
  EXPECT_EQ(clock.Ticks(), 0u);
  EXPECT_EQ(clock.Seconds(), 0.0f);
  // Times outside the day, which a host should never give, still land in it.
  EXPECT_EQ(Clock::TicksAt(86400.0), 0u);
  EXPECT_EQ(Clock::TicksAt(86400.0 + 1.0), 18u);
  // A millisecond before the day wraps to 86399.999 s, inside the last tick.
  EXPECT_EQ(Clock::TicksAt(-1e-3), Clock::kTicksPerDay - 1);
}

TEST(Clock, MidnightWrapOnTheNullHost) {
  pc::NullHost host(86399.95);
  const Clock clock(host);
  EXPECT_EQ(clock.Ticks(), Clock::kTicksPerDay - 1);
  // 86399.95 + 0.1 wraps to 0.05 s, still short of tick 1 at 0.0549 s.
  host.Sound(0, 40);  // 0.1 s of silence carries the time past midnight
  EXPECT_EQ(clock.Ticks(), 0u);
  EXPECT_NEAR(host.Now(), 0.05, 1e-9);
}

// The null host's time of day after a tone or silence of a number of 2.5 ms steps: past
// midnight by any length, from within the day or (as no host should start) from
// outside it.
TEST(Clock, TheNullHostsTimeOfDayAfterASound) {
  const struct {
    double start_s;
    uint32_t steps;
    double now_s;
  } cases[] = {{100.0, 1, 100.0025},       {86399.95, 40, 0.05},         {86399.0, (86400 + 2) * 400, 1.0},
               {10.0, (3 * 86400 + 5) * 400, 15.0}, {2 * 86400.0 + 10.0, 1, 10.0025}, {86400.0, 200, 0.5}};
  for (const auto& c : cases) {
    pc::NullHost host(c.start_s);
    host.Sound(0, c.steps);
    EXPECT_NEAR(host.Now(), c.now_s, 1e-6) << c.start_s << " + " << c.steps;
  }
}

TEST(Clock, SecondsNeverGoBackWithinTheDay) {
  SetTime host;
  const Clock clock(host);
  float previous = -1;
  uint32_t previous_ticks = 0;
  // A step of 7 ms is shorter than a tick, so the count rises by one at most. The last step is
  // 86399.999 s, in the held end of the day.
  for (int64_t ms = 0; ms < 86400 * 1000; ms += 7) {
    host.now = static_cast<double>(ms) / 1000.0;
    const float s = clock.Seconds();
    const uint32_t ticks = clock.Ticks();
    ASSERT_GE(s, previous) << host.now;
    ASSERT_GE(ticks, previous_ticks) << host.now;
    ASSERT_LE(ticks - previous_ticks, 1u) << host.now;
    previous = s;
    previous_ticks = ticks;
  }
  EXPECT_EQ(previous_ticks, Clock::kTicksPerDay - 1);
  EXPECT_GT(previous, 86399.8f);
  EXPECT_LT(previous, 86400.0f);
}

TEST(Clock, SecondsMoveInWholeTicks) {
  SetTime host;
  const Clock clock(host);
  // This is 786520.20 ticks; 0.02 s later it is 786520.57, the same whole tick.
  host.now = 12 * 3600.0 + 0.01;
  const float a = clock.Seconds();
  host.now += 0.02;
  EXPECT_EQ(clock.Seconds(), a) << "within one tick";
  host.now += kTick;
  // Floats near 43200 lie 1/256 s apart, so the difference matches a tick only roughly.
  EXPECT_NEAR(clock.Seconds() - a, kTick, 0.01);
  EXPECT_EQ(clock.Seconds(), static_cast<float>(clock.Ticks() * kTick));
}

}  // namespace
