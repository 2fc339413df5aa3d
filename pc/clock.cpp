#include "pc/clock.h"

#include <cmath>

namespace pc {

uint32_t Clock::Ticks() const {
  const double t = host_.Now() / kSecondsPerTick;
  const auto ticks = static_cast<uint32_t>(std::floor(t < 0 ? 0 : t));
  return ticks % kTicksPerDay;
}

float Clock::Seconds() const { return static_cast<float>(Ticks() * kSecondsPerTick); }

}  // namespace pc
