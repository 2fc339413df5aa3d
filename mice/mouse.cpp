#include "mice/mouse.h"

#include <array>

#include "grafprin/grafprin.h"
#include "mice/waits.h"

// The program's side of the mouse driver, interrupt 33h. Every call goes through the
// one request block and the one result block of the Mouse record; an operation stores
// only the request words it names, the rest keep what an earlier call left there.
//
// MouseCall publishes the result block of the call before its own, so the published
// state always lags one driver call behind. The handlers rely on that: a hide issued
// right after the poll that saw a click leaves the click's position published. After
// a show, hide, limits or shape call the driver hands bx, cx and dx back unchanged, so
// the next MouseCall publishes those (mouseButton = 5 after a shape call, the hot spot
// x); any mouseButton other than 0, 1 and 2 counts as no click and as not released.
namespace morvante {
namespace {

constexpr int16_t kMouseInterrupt = 0x33;

// 16 words of screen mask, then 16 of pointer mask, one word per row from the top,
// bit 15 the leftmost pixel. A pixel under the pointer becomes
// (screen AND screen mask) XOR pointer mask.
using Shape = std::array<uint16_t, 32>;

// A faceted gem pointing up: black outline, face in colour 15 with black dots, the
// tip at column 7 of row 0.
constexpr Shape kStandardPointer = {
    0xFEFF, 0xFC7F, 0xF83F, 0xF01F, 0xE00F, 0xC007, 0x8003, 0x0001,  //
    0x0001, 0x0001, 0x0001, 0x0001, 0x0001, 0x0001, 0x8003, 0xC007,  //
    0x0000, 0x0100, 0x0280, 0x06C0, 0x0EE0, 0x1FF0, 0x3FF8, 0x7EFC,  //
    0x6FEC, 0x7FFC, 0x7EFC, 0x7FFC, 0x6FEC, 0x7EFC, 0x3FF8, 0x0000,  //
};

// A folder with its tab at the top left, shown while an icon is dragged.
constexpr Shape kFolderPointer = {
    0x01FF, 0x01FF, 0x0001, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  //
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF,  //
    0x0000, 0x7C00, 0x7C00, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC,  //
    0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x7FFC, 0x0000, 0x0000,  //
};

constexpr uint16_t kShapeBytes = 64;
constexpr uint16_t kHotSpotX = 5;
constexpr uint16_t kHotSpotY = 0;

void Issue(Mouse& mouse) {
  int16_t number = kMouseInterrupt;
  mouse.pf.bridge.CallInterrupt(number, mouse.request, mouse.result);
}

platform::FarAddress StoreShape(Mouse& mouse, const Shape& shape) {
  platform::Bridge& bridge = mouse.pf.bridge;
  // The shape call names its block by offset alone (dx); the driver takes the segment
  // from ES, which CallInterrupt sets to the data segment. So the blocks must live in
  // the data segment itself. They are built once, first thing at start-up, and kept
  // for the whole run, so the segment always has room for them; should it ever be
  // full, offset 0 keeps the driver reading memory of the program's own segment.
  const platform::FarAddress block =
      bridge.AllocateInDataSegment(kShapeBytes).value_or(platform::FarAddress{bridge.DataSegment(), 0});
  for (size_t i = 0; i < shape.size(); ++i)
    bridge.PokeWord(platform::Advance(block, static_cast<uint32_t>(2 * i)), shape[i]);  // low byte first
  return block;
}

}  // namespace

void BuildPointerShapes(Mouse& mouse) {
  mouse.standardPointer = StoreShape(mouse, kStandardPointer);
  mouse.folderPointer = StoreShape(mouse, kFolderPointer);
}

void MouseCall(Mouse& mouse, int16_t function) {
  mouse.mouseButton = static_cast<int16_t>(mouse.result.bx);
  mouse.mouseX = static_cast<int16_t>(mouse.result.cx);
  mouse.mouseY = static_cast<int16_t>(mouse.result.dx);
  mouse.request.ax = static_cast<uint16_t>(function);
  Issue(mouse);
}

void WaitButtonRelease(Mouse& mouse) {
  do {
    MouseCall(mouse, kPollMouse);
  } while (mouse.mouseButton != 0);
}

void SetPointerShape(Mouse& mouse, platform::FarAddress block) {
  mouse.request.ax = 9;
  mouse.request.bx = kHotSpotX;
  mouse.request.cx = kHotSpotY;
  mouse.request.dx = block.offset;
  Issue(mouse);
}

void SetPointerLimits(Mouse& mouse, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  mouse.request.ax = 7;
  mouse.request.cx = static_cast<uint16_t>(x1);
  mouse.request.dx = static_cast<uint16_t>(x2);
  Issue(mouse);
  mouse.request.ax = 8;
  mouse.request.cx = static_cast<uint16_t>(y1);
  mouse.request.dx = static_cast<uint16_t>(y2);
  Issue(mouse);
}

void ParkPointer(Mouse& mouse) { SetPointerLimits(mouse, 317, 224, 317, 224); }

void SetPointerArea(Mouse& mouse) { SetPointerLimits(mouse, 14, 25, 622, 464); }

void CheckMouse(Mouse& mouse) {
  mouse.request.ax = 0;
  mouse.request.bx = 0;
  mouse.request.cx = 0;
  mouse.request.dx = 0;
  Issue(mouse);
  mouse.request.ax = 0;
  Issue(mouse);
  if (mouse.result.ax != 0) return;

  // No driver answered: a light grey screen that says so, about four seconds long,
  // then back to text mode and the end of the program.
  platform::Platform& pf = mouse.pf;
  pf.screen.SetScreenMode(13);
  pf.screen.SetScreenMode(12);
  pf.screen.ClearScreen();
  pf.screen.FloodFill(0, 0, kLightGrey);
  PlayCue(pf.sound, kWarningCue);
  ShadowText(pf.screen, "MOUSE NOT INSTALLED!", 235, 193, kBlack, 190, kBlue, 2);
  PauseSeconds(pf.clock, 0.6f);
  PlayCue(pf.sound, kWarningCue);
  ShadowText(pf.screen, "A mouse is required!", 235, 233, kBlack, 230, kBlue, 2);
  PauseSeconds(pf.clock, 3.0f);
  pf.screen.SetScreenMode(0);
  pf.screen.ClearScreen();
  platform::EndProgram(0);
}

}  // namespace morvante
