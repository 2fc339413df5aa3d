#pragma once
// The host of a soak run: it hands over mouse moves, buttons and keys at their program
// times, and once all of them are out and the program has polled the mouse or the
// keyboard a while without a pause between (back in one of its loops that wait for
// the user) it calls onSettled, which checks and then plans the next action. A
// program that does not come back to such a loop within a minute counts as hung.
#include <cstdint>
#include <functional>
#include <vector>

#include "pc/host.h"

namespace soak {

class SoakHost : public pc::NullHost {
 public:
  // Polls in a row that make the program settled: a tenth of a second of program time.
  static constexpr int kQuietPolls = 100;
  static constexpr double kHangLimit_s = 60;
  // PowerOff statuses of the soak's own ends, to tell them from the program's.
  static constexpr int kEnded = 97, kHung = 98, kFailed = 99;

  struct Input {
    double at_s = 0;
    enum Kind { kMove, kButtons, kKey } kind = kMove;
    int x = 0, y = 0;
    uint8_t bits = 0, character = 0, scan = 0;
  };

  double Elapsed() const { return elapsed_s(); }
  // Inputs must come in time order.
  void Add(const Input& in) { inputs_.push_back(in); }
  // A kill: what the killed start had still to get never comes, and the next start has
  // the hang limit anew.
  void Drop() {
    inputs_.clear();
    next_ = 0;
    quiet_ = 0;
    settledAt_ = elapsed_s();
  }
  std::function<void(pc::WaitKind settledIn)> onSettled;

  void Waiting(pc::WaitKind kind, double delay_s, pc::InputSink& input, const pc::FrameSource& frame) override {
    pc::NullHost::Waiting(kind, delay_s, input, frame);
    const double now = elapsed_s();
    bool delivered = false;
    for (; next_ < inputs_.size() && inputs_[next_].at_s <= now; ++next_, delivered = true) {
      const Input& in = inputs_[next_];
      if (in.kind == Input::kMove)
        input.MouseMoved(in.x, in.y);
      else if (in.kind == Input::kButtons)
        input.MouseButtons(in.bits);
      else
        input.KeyPressed(in.character, in.scan);
    }
    const bool poll = kind == pc::WaitKind::kMouse || kind == pc::WaitKind::kKeyboard;
    quiet_ = delivered || !poll ? 0 : quiet_ + 1;
    if (next_ == inputs_.size() && quiet_ >= kQuietPolls) {
      quiet_ = 0;
      inputs_.clear();
      next_ = 0;
      settledAt_ = now;
      onSettled(kind);
      return;
    }
    if (now - settledAt_ > kHangLimit_s) throw pc::PowerOff{kHung};
  }

 private:
  std::vector<Input> inputs_;
  size_t next_ = 0;
  int quiet_ = 0;
  double settledAt_ = 0;
};

}  // namespace soak
