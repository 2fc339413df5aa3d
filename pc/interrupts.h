#pragma once
// The interrupt vector table: 256 far pointers at 0000:0000, four bytes each (offset,
// then segment). Behind every vector that a device or the program installs stands a
// native handler at a far address in the ROM area (segment F000h). Issuing interrupt
// n reads vector n from memory and runs the handler found at that address, so a
// program that saves a vector, points it at its own handler and puts it back later
// (DOS functions 35h and 25h) changes what runs, exactly as on a PC. A vector that
// points at no handler behaves as a bare IRET.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "pc/memory.h"
#include "pc/regs.h"

namespace pc {

using InterruptHandler = std::function<void(Regs&)>;

class InterruptTable {
 public:
  static constexpr uint16_t kRomSegment = 0xF000;

  explicit InterruptTable(Memory& memory) : memory_(memory) {}

  // Places a native handler in the ROM area and returns its far address.
  FarPtr AddHandler(InterruptHandler handler);
  FarPtr GetVector(uint8_t number) const;
  void SetVector(uint8_t number, FarPtr where);
  // Runs whatever the vector points at.
  void Issue(uint8_t number, Regs& regs);

 private:
  Memory& memory_;
  // A handler, once placed, stays at its address for the machine's life (a new one
  // never takes an address in use), so Issue runs it in place.
  std::unordered_map<uint32_t, std::unique_ptr<InterruptHandler>> handlers_;
  uint16_t next_offset_ = 0x1000;
  // For each interrupt, the address its vector last held and the handler there (or
  // none): the DOS and mouse interrupts are issued thousands of times a listing, mostly
  // with the vector unchanged, and then need no lookup.
  struct Recent {
    uint32_t linear = 0xFFFFFFFF;  // no address a vector can hold
    InterruptHandler* handler = nullptr;
  };
  std::array<Recent, 256> recent_{};
};

}  // namespace pc
