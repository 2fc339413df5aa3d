#pragma once
// The register-block bridges for software interrupts, and the program's access to
// conventional memory, where the buffers it hands to DOS and the mouse driver live.
//
// CallInterrupt loads ax..flags from the input block (DS and ES stay the program's
// data segment), issues the interrupt and stores ax..flags as they are afterwards.
// CallInterruptX does the same with all ten words; a ds or es of FFFFh (-1) keeps the
// current segment. A number outside 0 to 255 is not issued: it becomes -1 and the
// output block is left alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/registers.h"

namespace pc {
class Machine;
}

namespace platform {

class Bridge {
 public:
  explicit Bridge(pc::Machine& machine) : machine_(machine) {}

  void CallInterrupt(int16_t& number, const RegisterBlock& in, RegisterBlock& out);
  void CallInterruptX(int16_t& number, const RegisterBlock& in, RegisterBlock& out);

  // The program's data segment (DS = ES while it runs).
  uint16_t DataSegment() const;
  // A zero-filled block of conventional memory of the given size; nullopt when memory
  // is exhausted. Release it with Free.
  std::optional<FarAddress> Allocate(uint32_t bytes);
  void Free(FarAddress block);
  // The most bytes that one Allocate can give now.
  uint32_t LargestFree() const;
  // A zero-filled block inside the data segment, for buffers that a call through
  // CallInterrupt must reach with DS or ES (the mouse pointer shapes). Offsets are
  // handed out upwards in 16-byte steps and last for the whole run; nullopt once the
  // segment's 64 KiB are used up.
  std::optional<FarAddress> AllocateInDataSegment(uint16_t bytes);

  uint8_t Peek(FarAddress at) const;
  void Poke(FarAddress at, uint8_t value);
  uint16_t PeekWord(FarAddress at) const;
  void PokeWord(FarAddress at, uint16_t value);
  void Read(FarAddress at, void* dst, size_t n) const;
  void Write(FarAddress at, const void* src, size_t n);

  // A handler of the program's own (a critical-error hook) at a far address that can
  // be put into the vector table. It receives the registers as the interrupt was
  // issued and leaves its answer in them.
  FarAddress AddHandler(std::function<void(RegisterBlock&)> handler);

 private:
  pc::Machine& machine_;
  uint32_t data_used_ = 0;  // bytes of the data segment handed out so far
};

// The address n bytes further on (the offset wraps within the segment's 64 KiB by
// moving the segment on, as far pointers are normalised).
FarAddress Advance(FarAddress at, uint32_t bytes);

}  // namespace platform
