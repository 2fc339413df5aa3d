#pragma once
// CMOS configuration memory behind ports 70h (register index) and 71h (data).
// Register 10h holds the diskette drive types: first drive in the high nibble,
// second in the low one (4 = 1.44 MB, 0 = none).
#include <array>
#include <cstdint>

#include "pc/ports.h"

namespace pc {

class Cmos : public PortDevice {
 public:
  explicit Cmos(uint8_t diskette_types) { registers_[0x10] = diskette_types; }
  uint8_t In(uint16_t port) override { return port == 0x71 ? registers_[index_ & 0x7F] : 0xFF; }
  void Out(uint16_t port, uint8_t value) override {
    if (port == 0x70) index_ = value;
    if (port == 0x71) registers_[index_ & 0x7F] = value;
  }

 private:
  std::array<uint8_t, 128> registers_{};
  uint8_t index_ = 0;
};

}  // namespace pc
