#pragma once
// The BIOS tick clock: ticks of 65536 / 1193180 s (about 18.2 a second) since
// midnight, from the host's time of day. The BIOS day is 1800B0h ticks, which ends
// about 2 ms before the host's midnight (at 86399.998 s); the clock holds its last
// tick for those final moments and falls back to 0 at midnight itself, so that within
// one day it never goes backwards and it falls back exactly once.
#include <cstdint>

#include "pc/host.h"

namespace pc {

class Clock {
 public:
  static constexpr uint32_t kTicksPerDay = 0x1800B0;  // 1573040
  static constexpr double kSecondsPerTick = 65536.0 / 1193180.0;

  explicit Clock(Host& host) : host_(host) {}
  uint32_t Ticks() const;
  // Ticks as seconds, in single precision, as the program reads the clock.
  float Seconds() const;

  // The tick count at a time of day in seconds; times outside one day are taken
  // modulo a day.
  static uint32_t TicksAt(double seconds_since_midnight);

 private:
  Host& host_;
};

}  // namespace pc
