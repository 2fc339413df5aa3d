#pragma once
// The register block that the interrupt bridges load into the CPU before a software
// interrupt and fill in from it afterwards: ten 16-bit words, in this order.
#include <cstdint>

namespace platform {

struct RegisterBlock {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, flags = 0, ds = 0, es = 0;
};

inline constexpr uint16_t kCarryFlag = 0x0001;
inline constexpr uint16_t kZeroFlag = 0x0040;

// A segment:offset address in the PC's conventional memory.
struct FarAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
  friend bool operator==(const FarAddress&, const FarAddress&) = default;
};

}  // namespace platform
