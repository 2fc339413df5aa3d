#pragma once
// The BIOS tick clock: ticks of 65536 / 1193180 s (about 18.2 a second) since
// midnight, from the host's time of day; it falls back to 0 at midnight.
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

 private:
  Host& host_;
};

}  // namespace pc
