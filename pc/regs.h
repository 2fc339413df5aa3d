#pragma once
// The register file that a software interrupt sees: the general registers, the
// flags word and the two segment registers that DOS and the mouse driver read.
#include <cstdint>

namespace pc {

inline constexpr uint16_t kCarryFlag = 0x0001;
inline constexpr uint16_t kZeroFlag = 0x0040;
inline constexpr uint16_t kInterruptFlag = 0x0200;

struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, flags = 0, ds = 0, es = 0;

  uint8_t al() const { return static_cast<uint8_t>(ax); }
  uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
  uint8_t bl() const { return static_cast<uint8_t>(bx); }
  uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
  uint8_t cl() const { return static_cast<uint8_t>(cx); }
  uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
  uint8_t dl() const { return static_cast<uint8_t>(dx); }
  uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
  void set_al(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
  void set_ah(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }
  void set_dl(uint8_t v) { dx = static_cast<uint16_t>((dx & 0xFF00) | v); }
  void set_dh(uint8_t v) { dx = static_cast<uint16_t>((dx & 0x00FF) | (v << 8)); }

  bool carry() const { return (flags & kCarryFlag) != 0; }
  void set_carry(bool on) { flags = static_cast<uint16_t>(on ? (flags | kCarryFlag) : (flags & ~kCarryFlag)); }
  bool zero() const { return (flags & kZeroFlag) != 0; }
  void set_zero(bool on) { flags = static_cast<uint16_t>(on ? (flags | kZeroFlag) : (flags & ~kZeroFlag)); }

  // The usual DOS answer: carry clear and AX kept, or carry set with an error code in AX.
  void Fail(uint16_t code) { ax = code; set_carry(true); }
  void Succeed() { set_carry(false); }
};

}  // namespace pc
