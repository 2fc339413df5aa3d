#pragma once
// The mouse driver, software interrupt 33h. Functions (AX):
//   0  reset: AX = FFFFh (driver present), BX = 2 buttons; pointer hidden (counter -1),
//      centred at (320, 240), limits to the whole screen, the default arrow shape.
//   1  show: the show counter goes up by one, to at most 0; drawn while it is 0.
//   2  hide: the show counter goes down by one; hides and shows nest.
//   3  status: BX = button bits, CX = x, DX = y in screen pixels.
//   7  horizontal limits CX..DX, 8 vertical limits CX..DX (either order, signed): the
//      pointer moves inside at once.
//   9  shape: BX, CX = hot spot (signed), ES:DX = 16 words of screen mask then 16 of
//      pointer mask, each word low byte first, bit 15 the leftmost pixel.
// Functions other than 0 and 3 hand AX, BX, CX and DX back unchanged, and any other
// function number does nothing at all.
#include <array>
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
  // Bit 0 left, bit 1 right; other bits are not reported by a two-button driver.
  void HostButtons(uint8_t bits);

  PointerImage Pointer() const;
  int show_counter() const { return show_counter_; }
  // Moves on whenever something visible about the pointer changes: its position or
  // shape while it shows, or whether it shows.
  uint64_t version() const { return version_; }

 private:
  void Reset();
  void SetLimits(int16_t a, int16_t b, int& least, int& greatest, int& position);
  void Clamp();

  Memory& memory_;
  int show_counter_ = -1;
  int x_ = 320;
  int y_ = 240;
  int min_x_ = 0;
  int max_x_ = 639;
  int min_y_ = 0;
  int max_y_ = 479;
  int hot_x_ = 0;
  int hot_y_ = 0;
  std::array<uint16_t, 16> screen_mask_{};
  std::array<uint16_t, 16> pointer_mask_{};
  uint8_t buttons_ = 0;
  uint64_t version_ = 1;
};

}  // namespace pc
