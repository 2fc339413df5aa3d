#include "web/web_host.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/keys.h"
#include "pc/clock.h"
#include "web/page_calls.h"

namespace web {
namespace {

constexpr int kWidth = pc::FrameSource::kWidth;
constexpr int kHeight = pc::FrameSource::kHeight;
// How long after its last reading of the clock a program counts as timing something.
constexpr double kClockInterest_ms = 1000;
// A delay that comes within this of the end of the one before it continues that one's
// time line, so that the overshoot of each wake-up does not add up over a fade.
constexpr double kDelayChain_ms = 50;
constexpr double kStep_ms = 1000.0 / 400.0;
constexpr double kPollAfterClock_ms = 1;

double ToNextTick_ms(double time_of_day_s) {
  const double t = time_of_day_s;
  const double to_tick = (std::floor(t / pc::Clock::kSecondsPerTick) + 1) * pc::Clock::kSecondsPerTick - t;
  return std::clamp(to_tick, 0.0, 0.06) * 1000 + 0.5;
}

}  // namespace

WebHost::WebHost(std::function<void()> at_wait)
    : at_wait_(std::move(at_wait)),
      pixels_(static_cast<size_t>(kWidth) * kHeight, 0),
      rgba_(static_cast<size_t>(kWidth) * kHeight * 4, 0) {}

double WebHost::Now() { return std::clamp(PageTimeOfDay_s(), 0.0, 86399.999999); }

void WebHost::Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) {
  frame_ = &frame;
  if (at_wait_) at_wait_();
  double now = PageNow_ms();
  // When the wait ends by itself; none: only input ends it.
  std::optional<double> until;
  switch (kind) {
    case pc::WaitKind::kMouse:
    case pc::WaitKind::kKeyboard:
      // A poll sleeps until input comes, but for a program that read the clock lately:
      // it may be timing something between its polls, so its poll only lets the page
      // have its turn (the clock reading itself waits for the next tick).
      if (now - last_clock_read_ms_ < kClockInterest_ms) until = now + kPollAfterClock_ms;
      break;
    case pc::WaitKind::kClock:
      last_clock_read_ms_ = now;
      until = now + ToNextTick_ms(Now());
      break;
    case pc::WaitKind::kDelay: {
      const bool follows = delay_due_ms_ && *delay_due_ms_ <= now && now - *delay_due_ms_ < kDelayChain_ms;
      until = follows ? *delay_due_ms_ : now;
      if (std::isfinite(delay_s) && delay_s > 0) *until += std::min(delay_s, 3600.0) * 1000;
      break;
    }
  }
  delay_due_ms_.reset();
  if (kind == pc::WaitKind::kDelay) delay_due_ms_ = until;
  const bool return_on_input = kind == pc::WaitKind::kMouse || kind == pc::WaitKind::kKeyboard;
  const bool mouse = kind == pc::WaitKind::kMouse;
  // As in the window: the change of the buttons the program saw at its last poll has
  // been seen, so what was held behind it may follow; and after an answer that brought
  // news this poll must not sleep, since the program acts on it only once it returns.
  if (mouse && pointer_.Poll(input)) news_since_answer_ = true;
  if (mouse && TakeInput(input)) news_since_answer_ = true;
  if (mouse && (answer_news_ || news_since_answer_)) {
    Present(frame);
    AnswerPoll();
    return;
  }
  for (;;) {
    Present(frame);
    now = PageNow_ms();
    double wake = until ? *until : -1;
    // A changed picture that could not be shown yet is shown when the frame is due.
    if (frame.FrameVersion() != shown_version_ || !shown_any_) {
      const double due = last_present_ms_ + kFrameInterval_ms;
      wake = wake < 0 ? due : std::min(wake, due);
    }
    PageSleep(wake < 0 ? -1 : std::max(0.0, wake - now));
    const bool got_input = TakeInput(input);
    if (got_input) {
      news_since_answer_ = true;
      Present(frame);
    }
    if ((got_input && return_on_input) || (until && PageNow_ms() >= *until)) break;
  }
  if (mouse) AnswerPoll();
}

void WebHost::AnswerPoll() {
  answer_news_ = news_since_answer_;
  news_since_answer_ = false;
}

bool WebHost::TakeInput(pc::InputSink& input) {
  bool any = false;
  events_.resize(256);
  for (;;) {
    const int n = PageTakeInput(events_.data(), static_cast<int>(events_.size()));
    for (int i = 0; i + 3 < n; i += 4) {
      const int32_t* e = &events_[static_cast<size_t>(i)];
      switch (e[0]) {
        case kPageMove:
          last_x_ = std::clamp(e[1], 0, kWidth - 1);
          last_y_ = std::clamp(e[2], 0, kHeight - 1);
          any = pointer_.Move(last_x_, last_y_, input) || any;
          break;
        case kPageButtons:
          buttons_ = static_cast<uint8_t>(e[1] & 3);
          last_x_ = std::clamp(e[2], 0, kWidth - 1);
          last_y_ = std::clamp(e[3], 0, kHeight - 1);
          any = pointer_.Buttons(last_x_, last_y_, buttons_, input) || any;
          break;
        case kPageChar:
          if (e[1] > 0 && e[1] < 128) {
            if (const auto key = host::KeyForCharacter(static_cast<char>(e[1])); key && e[1] != '\t') {
              input.KeyPressed(key->character, key->scan_code);
              any = true;
            }
          }
          break;
        case kPageKey:
          if (e[1] >= 0 && e[1] < static_cast<int32_t>(std::size(kPageKeyNames))) {
            if (const auto key = host::KeyForName(kPageKeyNames[e[1]])) {
              input.KeyPressed(key->character, key->scan_code);
              any = true;
            }
          }
          break;
        default:
          break;
      }
    }
    if (n < static_cast<int>(events_.size())) break;
  }
  return any;
}

void WebHost::Sound(uint32_t hz, uint32_t steps) {
  if (frame_ != nullptr) Present(*frame_);
  const double now = PageNow_ms();
  // A tone that follows the one before without a gap starts where that one ends; after
  // a silence of the player, the time line starts anew a little ahead of now.
  if (tones_end_ms_ < now) tones_end_ms_ = now + kToneLead_ms;
  const double start = tones_end_ms_;
  tones_end_ms_ += steps * kStep_ms;
  PageTone(hz, steps, start);
  // The program goes on as the tone plays out, its lead ahead of the sound.
  const double due = tones_end_ms_ - kToneLead_ms;
  for (double left = due - PageNow_ms(); left > 0; left = due - PageNow_ms()) PageSleep(left);
}

void WebHost::Present(const pc::FrameSource& frame) {
  const int want_hidden = frame.PointerVisible() ? 1 : 0;
  if (want_hidden != cursor_hidden_) {
    PageHideCursor(want_hidden != 0);
    cursor_hidden_ = want_hidden;
  }
  const uint64_t version = frame.FrameVersion();
  if (shown_any_ && version == shown_version_) return;
  const double now = PageNow_ms();
  if (now - last_present_ms_ < kFrameInterval_ms) return;
  frame.UpdateFrame(pixels_.data(), changed_, !shown_any_);
  rects_.clear();
  for (const pc::FrameRect& r : changed_) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const uint32_t* in = pixels_.data() + static_cast<size_t>(y) * kWidth + r.x;
      uint8_t* out = rgba_.data() + (static_cast<size_t>(y) * kWidth + r.x) * 4;
      for (int x = 0; x < r.w; ++x, out += 4) {
        out[0] = static_cast<uint8_t>(in[x] >> 16);
        out[1] = static_cast<uint8_t>(in[x] >> 8);
        out[2] = static_cast<uint8_t>(in[x]);
        out[3] = 255;
      }
    }
    rects_.insert(rects_.end(), {r.x, r.y, r.w, r.h});
  }
  if (!rects_.empty()) PagePresent(rgba_.data(), rects_.data(), static_cast<int>(rects_.size() / 4));
  shown_version_ = version;
  shown_any_ = true;
  last_present_ms_ = now;
}

}  // namespace web
