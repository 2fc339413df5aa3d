#pragma once
// The window's pointer input on its way to the mouse driver. The program sees the
// buttons only when it polls the mouse, so every change of the buttons must meet at
// least one poll: after a change, later motion and button changes wait here until the
// program polls again. A click faster than a poll (a press and its release between two
// polls) so reaches the program as the press at one poll and the release at the next.
#include <cstdint>
#include <deque>

#include "pc/host.h"

namespace host {

class HeldPointer {
 public:
  // The pointer moved to (x, y), in screen pixels (kept inside the screen). Returns true
  // when the motion reached the driver now, false when it waits for the next poll.
  bool Move(int x, int y, pc::InputSink& input);
  // The buttons are now bits (bit 0 left, bit 1 right), the pointer at (x, y). Returns
  // true when the change reached the driver now.
  bool Buttons(int x, int y, uint8_t bits, pc::InputSink& input);
  // The program is about to poll the mouse: the change it saw at its last poll has been
  // seen, so what is held behind it follows, up to and including the next change of the
  // buttons. Returns true when anything reached the driver.
  bool Poll(pc::InputSink& input);

 private:
  struct Input {
    int x = 0;
    int y = 0;
    bool buttons = false;  // a change of the buttons, else a motion
    uint8_t bits = 0;
  };
  // Hands the input to the driver now, or holds it while anything is held or the
  // buttons changed since the last poll.
  bool Deliver(const Input& in, pc::InputSink& input);
  void Send(const Input& in, pc::InputSink& input);

  std::deque<Input> held_;
  bool changed_since_poll_ = false;
};

}  // namespace host
