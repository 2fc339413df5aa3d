// Timed pauses on the tick clock and the warning cue, on program time.
#include "mice/waits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pc/machine.h"
#include "platform/platform.h"
#include "tests/program/scripted_host.h"

namespace {

using morvante::PauseSeconds;
using morvante::PlayCue;
using program_tests::ScriptedHost;

constexpr double kTick = pc::Clock::kSecondsPerTick;

struct Pc {
  explicit Pc(double start_s) : host(start_s), machine(host, {}), pf(machine) {
    // A pause that never ends must fail the test, not hang it.
    host.EndAt(30);
  }
  ScriptedHost host;
  pc::Machine machine;
  platform::Platform pf;
};

// The clock reading that sets the end comes just before the clock moves on: the next
// tick is less than 0.1 s later, so the pause runs to the second tick after the call.
TEST(PauseSeconds, BegunJustBeforeATickEndsAtTheSecondTickAfter) {
  const uint32_t tick = 700000;
  // Each reading of the clock lets 1 ms of program time pass first; the first reading
  // lands 0.5 ms before tick + 1.
  Pc p((tick + 1) * kTick - 0.0015);
  PauseSeconds(p.pf.clock, 0.1f);
  EXPECT_EQ(p.machine.clock.Ticks(), tick + 2);
}

TEST(PauseSeconds, BegunJustAfterATickEndsAtTheSecondTickToo) {
  const uint32_t tick = 700000;
  Pc p(tick * kTick + 0.0005);
  PauseSeconds(p.pf.clock, 0.1f);
  EXPECT_EQ(p.machine.clock.Ticks(), tick + 2);
  EXPECT_GE(p.host.Elapsed(), 0.1);
}

TEST(PauseSeconds, ZeroOrLessReturnsAfterOneReading) {
  for (const float seconds : {0.0f, -0.5f, -3.0f}) {
    Pc p(12 * 3600.0);
    PauseSeconds(p.pf.clock, seconds);
    // One reading to take the end, one to see it is there.
    EXPECT_EQ(p.host.WaitsOf(pc::WaitKind::kClock), 2) << seconds;
  }
}

// The clock moves in ticks, so a pause lasts its length give or take one tick.
TEST(PauseSeconds, LastsItsLengthToWithinATick) {
  for (const float seconds : {0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 3.0f}) {
    Pc p(9 * 3600.0 + 0.01);
    PauseSeconds(p.pf.clock, seconds);
    EXPECT_GT(p.host.Elapsed(), seconds - kTick - 0.01) << seconds;
    EXPECT_LT(p.host.Elapsed(), seconds + kTick + 0.01) << seconds;
  }
}

// Begun before midnight with its end beyond the last reading of the day: the clock
// falls back to 0 on the way, and the pause still ends, after the time asked for.
// Each pause begins right after a tick, so the clock's resolution cannot shorten it.
TEST(PauseSeconds, AcrossMidnightEndsAfterTheRequestedTime) {
  const uint32_t last_tick = pc::Clock::kTicksPerDay - 1;
  for (const uint32_t before : {0u, 1u, 2u, 5u, 10u, 54u}) {
    for (const float seconds : {0.1f, 0.3f, 0.6f, 3.0f}) {
      Pc p((last_tick - before) * kTick + 0.0005);
      PauseSeconds(p.pf.clock, seconds);
      EXPECT_GE(p.host.Elapsed(), seconds - 0.002) << before << " ticks before the last + " << seconds;
      EXPECT_LT(p.host.Elapsed(), seconds + 3 * kTick) << before << " ticks before the last + " << seconds;
    }
  }
}

TEST(PlayCue, FourIsTheWarningAndOthersAreSilent) {
  Pc p(12 * 3600.0);
  PlayCue(p.pf.sound, 4);
  const std::vector<pc::Tone> warning = {{208, 11}, {0, 1}, {0, 24}, {208, 11}, {0, 1}};
  EXPECT_EQ(p.host.tones(), warning);
  for (const int16_t cue : {0, 1, 2, 3, 5, -4}) PlayCue(p.pf.sound, cue);
  EXPECT_EQ(p.host.tones(), warning);
}

}  // namespace
