#pragma once
// The program's side of the mouse driver (interrupt 33h): one request block and one
// result block for every call, the published mouse state, the two pointer shapes.
#include <cstdint>

#include "names/names.h"
#include "platform/platform.h"

namespace morvante {

struct Mouse {
  explicit Mouse(platform::Platform& platform) : pf(platform) {}

  platform::Platform& pf;
  platform::RegisterBlock request{};
  platform::RegisterBlock result{};
  // What the previous driver call returned (MouseCall copies it before its own call).
  int16_t mouseButton = 0;
  int16_t mouseX = 0;
  int16_t mouseY = 0;
  // The two 64-byte shape blocks in the data segment (16 words of screen mask, then
  // 16 of pointer mask, low byte first); set by BuildPointerShapes.
  platform::FarAddress standardPointer{};
  platform::FarAddress folderPointer{};
};

// Builds both shape blocks in the data segment (Bridge::AllocateInDataSegment): the
// shape call hands the driver an offset only, and the driver reads it from ES, which
// CallInterrupt sets to the data segment. Called once, before any SetPointerShape.
void BuildPointerShapes(Mouse& mouse);
// 1 shows the pointer, 2 hides it, 3 polls.
void MouseCall(Mouse& mouse, int16_t function);
void WaitButtonRelease(Mouse& mouse);
void SetPointerShape(Mouse& mouse, platform::FarAddress block);
void SetPointerLimits(Mouse& mouse, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void ParkPointer(Mouse& mouse);
void SetPointerArea(Mouse& mouse);
// Returns when a driver answers; otherwise shows the missing-mouse screen and ends
// the program with status 0.
void CheckMouse(Mouse& mouse);

}  // namespace morvante
