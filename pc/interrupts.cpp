#include "pc/interrupts.h"

#include <stdexcept>

namespace pc {

FarPtr InterruptTable::AddHandler(InterruptHandler handler) {
  // The ROM area has room for 4,096 of them, far more than a machine installs.
  FarPtr where{kRomSegment, next_offset_};
  for (int tried = 0; handlers_.count(Memory::Linear(where)) != 0; ++tried) {
    if (tried == 4096) throw std::length_error("no room for another interrupt handler");
    next_offset_ = static_cast<uint16_t>(next_offset_ + 16);
    where.off = next_offset_;
  }
  next_offset_ = static_cast<uint16_t>(next_offset_ + 16);
  handlers_[Memory::Linear(where)] = std::make_unique<InterruptHandler>(std::move(handler));
  // A vector may already point where the new handler now stands.
  recent_.fill(Recent{});
  // An IRET byte at the entry point, as a ROM stub would have.
  memory_.Write8(Memory::Linear(where), 0xCF);
  return where;
}

FarPtr InterruptTable::GetVector(uint8_t number) const {
  const uint32_t at = uint32_t{number} * 4;
  return FarPtr{memory_.Read16(at + 2), memory_.Read16(at)};
}

void InterruptTable::SetVector(uint8_t number, FarPtr where) {
  const uint32_t at = uint32_t{number} * 4;
  memory_.Write16(at, where.off);
  memory_.Write16(at + 2, where.seg);
}

void InterruptTable::Issue(uint8_t number, Regs& regs) {
  const uint32_t linear = Memory::Linear(GetVector(number));
  Recent& recent = recent_[number];
  if (recent.linear != linear) {
    // A handler, once placed, stays at its address: what was found there is what is
    // there until the vector changes.
    const auto found = handlers_.find(linear);
    recent = Recent{linear, found == handlers_.end() ? nullptr : found->second.get()};
  }
  // A handler may install further handlers while it runs; it stays where it is.
  if (recent.handler != nullptr) (*recent.handler)(regs);
}

}  // namespace pc
