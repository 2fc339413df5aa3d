#include "mice/mouse.h"

// Placeholder until the mouse interface lands.
namespace morvante {

void BuildPointerShapes(Mouse&) {}
void MouseCall(Mouse&, int16_t) {}
void WaitButtonRelease(Mouse&) {}
void SetPointerShape(Mouse&, platform::FarAddress) {}
void SetPointerLimits(Mouse&, int16_t, int16_t, int16_t, int16_t) {}
void ParkPointer(Mouse&) {}
void SetPointerArea(Mouse&) {}
void CheckMouse(Mouse&) {}

}  // namespace morvante
