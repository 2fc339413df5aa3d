#pragma once
// The mouse driver, software interrupt 33h. Functions:
//   0  reset: AX = FFFFh (driver present), BX = 2 buttons; pointer hidden (counter -1),
//      centred, limits to the whole screen, default shape.
//   1  show: the show counter goes up by one, to at most 0; drawn while it is 0.
//   2  hide: the show counter goes down by one; hides and shows nest.
//   3  status: BX = button bits, CX = x, DX = y in screen pixels.
//   7  horizontal limits CX..DX, 8 vertical limits CX..DX: the pointer moves inside.
//   9  shape: BX, CX = hot spot, ES:DX = 16 words of screen mask then 16 of pointer mask.
// Functions other than 0 and 3 hand BX, CX and DX back unchanged.
#include <cstdint>

#include "pc/display.h"
#include "pc/memory.h"
#include "pc/regs.h"

namespace pc {

class MouseDriver {
 public:
  explicit MouseDriver(Memory& memory);

  void Handle(Regs& regs);

  // Input from the host, in screen pixels; the driver keeps the pointer in its limits.
  void HostMoved(int x, int y);
  void HostButtons(uint8_t bits);

  PointerImage Pointer() const;
  uint64_t version() const { return version_; }

 private:
  Memory& memory_;
  uint64_t version_ = 1;
};

}  // namespace pc
