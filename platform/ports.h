#pragma once
// Port I/O and the CPU's interrupt flag, and the palette written through the VGA DAC
// ports: the index to 3C8h, then red, green and blue (6 bits each) to 3C9h.
#include <cstdint>

namespace pc {
class Machine;
}

namespace platform {

class Ports {
 public:
  explicit Ports(pc::Machine& machine) : machine_(machine) {}

  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  // Clears the interrupt flag and returns its previous state, for RestoreInterrupts.
  bool DisableInterrupts();
  void RestoreInterrupts(bool previous);
  bool InterruptsEnabled() const;

  void SetDacRegister(int index, int red, int green, int blue);

 private:
  pc::Machine& machine_;
};

}  // namespace platform
