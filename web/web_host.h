#pragma once
// The page's host: the PC's screen on the page's canvas, mouse and keys from the page,
// tones through Web Audio. While the program waits, the page runs: the wait sleeps
// (Asyncify keeps the program's stack) until its time is up or input comes, and a
// picture goes to the canvas at most about 60 times a second, only when what shows
// changed. Tones lie on one time line, each at its exact step after the one before.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "host/held_pointer.h"
#include "pc/host.h"

namespace web {

class WebHost : public pc::Host {
 public:
  // `at_wait` runs at every wait of the program, before the page gets its turn: the
  // drives are stored then, between the program's steps.
  explicit WebHost(std::function<void()> at_wait);

  double Now() override;
  void Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) override;
  void Sound(uint32_t hz, uint32_t steps) override;

  static constexpr double kFrameInterval_ms = 16;
  // How far ahead of its time a tone goes to Web Audio, so that the one after it is
  // always in place before it ends.
  static constexpr double kToneLead_ms = 40;

 private:
  void Present(const pc::FrameSource& frame);
  // Hands queued input to the driver; true when any of it was input.
  bool TakeInput(pc::InputSink& input);
  void AnswerPoll();

  std::function<void()> at_wait_;
  host::HeldPointer pointer_;
  uint8_t buttons_ = 0;
  int last_x_ = 0;
  int last_y_ = 0;
  bool news_since_answer_ = false;
  bool answer_news_ = false;
  double last_clock_read_ms_ = -1e18;
  std::optional<double> delay_due_ms_;
  // The end of the last tone on the time line.
  double tones_end_ms_ = -1e18;
  // The frame source of the last wait: tones show what was drawn before them.
  const pc::FrameSource* frame_ = nullptr;
  uint64_t shown_version_ = 0;
  bool shown_any_ = false;
  double last_present_ms_ = -1e18;
  int cursor_hidden_ = -1;
  std::vector<uint32_t> pixels_;  // 0x00RRGGBB as the PC writes them
  std::vector<uint8_t> rgba_;     // the canvas's bytes
  std::vector<pc::FrameRect> changed_;
  std::vector<int32_t> rects_;
  std::vector<int32_t> events_;
};

}  // namespace web
