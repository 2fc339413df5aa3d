#include "pc/mouse.h"

// Minimal placeholder; the full driver replaces it.
namespace pc {

MouseDriver::MouseDriver(Memory& memory) : memory_(memory) {}
void MouseDriver::Handle(Regs& regs) {
  if (regs.ax == 0) regs.ax = 0xFFFF;
}
void MouseDriver::HostMoved(int, int) {}
void MouseDriver::HostButtons(uint8_t) {}
PointerImage MouseDriver::Pointer() const { return {}; }

}  // namespace pc
