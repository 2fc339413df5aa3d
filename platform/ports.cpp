/*
 * Passes port traffic and the interrupt flag straight to the machine. DisableInterrupts and
 * RestoreInterrupts work as a pair, so a nested section puts back the state it found.
 */
#include "platform/ports.h"

#include "pc/machine.h"

namespace platform {

uint8_t Ports::In(uint16_t port) { return machine_.ports.In(port); }

void Ports::Out(uint16_t port, uint8_t value) { machine_.ports.Out(port, value); }

bool Ports::DisableInterrupts() {
  const bool previous = machine_.interrupt_flag;
  machine_.interrupt_flag = false;
  return previous;
}

void Ports::RestoreInterrupts(bool previous) { machine_.interrupt_flag = previous; }

bool Ports::InterruptsEnabled() const { return machine_.interrupt_flag; }

void Ports::SetDacRegister(int index, int red, int green, int blue) {
  Out(0x3C8, static_cast<uint8_t>(index));
  // Masking keeps the low six bits, so 64 wraps to 0.
  Out(0x3C9, static_cast<uint8_t>(red & 63));
  Out(0x3C9, static_cast<uint8_t>(green & 63));
  Out(0x3C9, static_cast<uint8_t>(blue & 63));
}

}  // namespace platform
