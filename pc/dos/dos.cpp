#include "pc/dos/dos.h"

// Minimal placeholder; the full DOS replaces it.
namespace pc {

Dos::Dos(Memory& memory, InterruptTable& interrupts, Keyboard& keyboard, DosConfig config)
    : memory_(memory), interrupts_(interrupts), keyboard_(keyboard), config_(std::move(config)) {}
Dos::~Dos() = default;
void Dos::Handle(Regs& regs) {
  if (regs.ah() == 0x30) {
    regs.ax = 0x0005;
    return;
  }
  regs.Fail(1);
}

}  // namespace pc
