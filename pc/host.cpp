#include "pc/host.h"

#include <cmath>

namespace pc {

void NullHost::Waiting(WaitKind kind, double delay_s, InputSink&, const FrameSource&) {
  Advance(kind == WaitKind::kDelay ? delay_s : kPollStep_s);
}

void NullHost::Advance(double seconds) {
  constexpr int64_t kDay_us = 86400LL * 1000000;
  const auto step = static_cast<int64_t>(std::llround(seconds * 1e6));
  if (step <= 0) return;
  elapsed_us_ += step;
  now_us_ = (now_us_ + step) % kDay_us;
}

}  // namespace pc
