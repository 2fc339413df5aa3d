#include "pc/clock.h"

#include <algorithm>
#include <cmath>

namespace pc {

uint32_t Clock::TicksAt(double t) {
  constexpr double kDay_s = 86400.0;
  if (!std::isfinite(t)) return 0;
  // The time of day; the clock is read at every poll, and a time already within the
  // day (as it always is on the hosts' clocks) needs no division.
  if (t < 0 || t >= kDay_s) {
    t = std::fmod(t, kDay_s);
    if (t < 0) t += kDay_s;
  }
  // Multiplying by the whole tick rate and dividing by the power of two keeps the
  // rounding to the one multiplication; the count is not negative, so the conversion's
  // truncation is its floor.
  const double ticks = t * 1193180.0 / 65536.0;
  return std::min(static_cast<uint32_t>(ticks), kTicksPerDay - 1);
}

uint32_t Clock::Ticks() const { return TicksAt(host_.Now()); }

float Clock::Seconds() const { return static_cast<float>(Ticks() * kSecondsPerTick); }

}  // namespace pc
