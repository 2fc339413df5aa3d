/*
 * Passes clock reads and delays to the machine; a read waits first, then takes the time.
 */
#include "platform/clock.h"

#include "pc/machine.h"

namespace platform {

float Clock::Seconds() {
  machine_.Wait(pc::WaitKind::kClock);
  return machine_.clock.Seconds();
}

void Clock::Delay(double seconds) { machine_.Wait(pc::WaitKind::kDelay, seconds); }

}  // namespace platform
