#include "pc/host.h"

#include <cmath>

namespace pc {

void FrameSource::UpdateFrame(uint32_t* pixels, std::vector<FrameRect>& changed, bool) const {
  std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
  Compose(rgb.data());
  for (size_t i = 0; i < static_cast<size_t>(kWidth) * kHeight; ++i)
    pixels[i] = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
  changed.assign(1, FrameRect{0, 0, kWidth, kHeight});
}

void NullHost::Waiting(WaitKind kind, double delay_s, InputSink&, const FrameSource&) {
  Advance(kind == WaitKind::kDelay ? delay_s : kPollStep_s);
}

void NullHost::Advance(double seconds) { AdvanceUs(static_cast<int64_t>(std::llround(seconds * 1e6))); }

void NullHost::AdvanceUs(int64_t us) {
  constexpr int64_t kDay_us = 86400LL * 1000000;
  if (us <= 0) return;
  elapsed_us_ += us;
  // The time of day wraps at midnight: from within the day, a step of less than a day
  // (every poll's) wraps it by one subtraction instead of a division.
  if (now_us_ >= 0 && now_us_ < kDay_us && us < kDay_us) {
    now_us_ += us;
    if (now_us_ >= kDay_us) now_us_ -= kDay_us;
  } else {
    now_us_ = (now_us_ + us) % kDay_us;
  }
}

}  // namespace pc
