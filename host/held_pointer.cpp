#include "host/held_pointer.h"

#include <algorithm>

#include "host/outputs.h"

namespace host {

bool HeldPointer::Move(int x, int y, pc::InputSink& input) { return Deliver(Input{x, y, false, 0}, input); }

bool HeldPointer::Buttons(int x, int y, uint8_t bits, pc::InputSink& input) {
  return Deliver(Input{x, y, true, bits}, input);
}

bool HeldPointer::Deliver(const Input& in, pc::InputSink& input) {
  if (changed_since_poll_ || !held_.empty()) {
    // Consecutive motions while held only need the last position.
    if (!in.buttons && !held_.empty() && !held_.back().buttons) {
      held_.back() = in;
    } else {
      held_.push_back(in);
    }
    return false;
  }
  Send(in, input);
  return true;
}

void HeldPointer::Send(const Input& in, pc::InputSink& input) {
  input.MouseMoved(std::clamp(in.x, 0, kScreenWidth - 1), std::clamp(in.y, 0, kScreenHeight - 1));
  if (in.buttons) {
    input.MouseButtons(in.bits);
    changed_since_poll_ = true;
  }
}

bool HeldPointer::Poll(pc::InputSink& input) {
  changed_since_poll_ = false;
  // The held input goes straight to the driver, oldest first: it must not queue up
  // again behind what is still held.
  bool delivered = false;
  while (!held_.empty() && !changed_since_poll_) {
    Send(held_.front(), input);
    held_.pop_front();
    delivered = true;
  }
  return delivered;
}

}  // namespace host
