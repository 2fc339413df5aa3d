#pragma once
// The follow-up of every redraw after a press: the pointer hidden while the screen is
// drawn, shown again, a short pause, then a wait until no button is down, so that a
// held button acts once.
#include "mice/mouse.h"
#include "mice/waits.h"

namespace morvante {

template <typename Draw>
void RedrawWithPointerHidden(Mouse& mouse, float pauseSeconds, Draw draw) {
  MouseCall(mouse, kHidePointer);
  draw();
  MouseCall(mouse, kShowPointer);
  PauseSeconds(mouse.pf.clock, pauseSeconds);
  WaitButtonRelease(mouse);
}

}  // namespace morvante
