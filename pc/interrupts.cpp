#include "pc/interrupts.h"

namespace pc {

FarPtr InterruptTable::AddHandler(InterruptHandler handler) {
  const FarPtr where{kRomSegment, next_offset_};
  next_offset_ = static_cast<uint16_t>(next_offset_ + 16);
  handlers_[Memory::Linear(where)] = std::make_shared<InterruptHandler>(std::move(handler));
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
  const auto found = handlers_.find(Memory::Linear(GetVector(number)));
  if (found == handlers_.end()) return;
  // Hold the handler while it runs: it may install further handlers.
  const std::shared_ptr<InterruptHandler> handler = found->second;
  (*handler)(regs);
}

}  // namespace pc
