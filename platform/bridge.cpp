/*
 * Carries register blocks, far addresses and bytes between the program and the machine. An
 * interrupt call copies the input into a fresh register set, chooses the segments, issues the
 * interrupt and copies the answer back, so input and output may be the same block. Memory access
 * turns a far address into a linear one first. Data-segment blocks come from a counter that only
 * grows.
 */
#include "platform/bridge.h"

#include "pc/machine.h"

namespace platform {
namespace {

pc::FarPtr ToFar(FarAddress a) { return pc::FarPtr{a.segment, a.offset}; }

void Load(const RegisterBlock& in, pc::Regs& r) {
  r.ax = in.ax;
  r.bx = in.bx;
  r.cx = in.cx;
  r.dx = in.dx;
  r.bp = in.bp;
  r.si = in.si;
  r.di = in.di;
  r.flags = in.flags;
}

void Store(const pc::Regs& r, RegisterBlock& out) {
  out.ax = r.ax;
  out.bx = r.bx;
  out.cx = r.cx;
  out.dx = r.dx;
  out.bp = r.bp;
  out.si = r.si;
  out.di = r.di;
  out.flags = r.flags;
}

}  // namespace

// The result's offset is below 16: 1234h:000Fh plus 1 is linear 12350h, which gives 1235h:0000h.
// The segment may change, so a call that needs an offset within a fixed DS must work from the
// original address.
FarAddress Advance(FarAddress at, uint32_t bytes) {
  const uint32_t linear = (uint32_t{at.segment} << 4) + at.offset + bytes;
  return FarAddress{static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 15)};
}

void Bridge::CallInterrupt(int16_t& number, const RegisterBlock& in, RegisterBlock& out) {
  if (number < 0 || number > 255) {
    number = -1;
    return;
  }
  pc::Regs r;
  Load(in, r);
  r.ds = r.es = machine_.data_segment;
  machine_.interrupts.Issue(static_cast<uint8_t>(number), r);
  Store(r, out);
}

void Bridge::CallInterruptX(int16_t& number, const RegisterBlock& in, RegisterBlock& out) {
  if (number < 0 || number > 255) {
    number = -1;
    return;
  }
  pc::Regs r;
  Load(in, r);
  r.ds = in.ds == 0xFFFF ? machine_.data_segment : in.ds;
  r.es = in.es == 0xFFFF ? machine_.data_segment : in.es;
  machine_.interrupts.Issue(static_cast<uint8_t>(number), r);
  Store(r, out);
  // An FFFFh in the input comes back as the real segment, unless the interrupt changed it.
  out.ds = r.ds;
  out.es = r.es;
}

uint16_t Bridge::DataSegment() const { return machine_.data_segment; }

std::optional<FarAddress> Bridge::Allocate(uint32_t bytes) {
  const auto block = machine_.memory.Allocate(bytes);
  if (!block) return std::nullopt;
  return FarAddress{block->seg, block->off};
}

void Bridge::Free(FarAddress block) { machine_.memory.Free(ToFar(block)); }

uint32_t Bridge::LargestFree() const { return machine_.memory.LargestFree(); }

std::optional<FarAddress> Bridge::AllocateInDataSegment(uint16_t bytes) {
  // Sizes go up to a multiple of 16, so 17 bytes take 32 and 0 takes 16. The sum is done in 32
  // bits: 65535 bytes round to 10000h, which fits only while nothing is handed out.
  const uint32_t size = bytes == 0 ? 16 : (uint32_t{bytes} + 15) & ~uint32_t{15};
  if (data_used_ + size > 0x10000) return std::nullopt;
  // With at least 16 bytes still free, the offset is at most FFF0h and the cast loses nothing.
  const FarAddress block{machine_.data_segment, static_cast<uint16_t>(data_used_)};
  machine_.memory.Fill(pc::Memory::Linear(ToFar(block)), 0, size);
  data_used_ += size;
  return block;
}

uint8_t Bridge::Peek(FarAddress at) const { return machine_.memory.Read8(pc::Memory::Linear(ToFar(at))); }

void Bridge::Poke(FarAddress at, uint8_t value) { machine_.memory.Write8(pc::Memory::Linear(ToFar(at)), value); }

uint16_t Bridge::PeekWord(FarAddress at) const { return machine_.memory.Read16(pc::Memory::Linear(ToFar(at))); }

void Bridge::PokeWord(FarAddress at, uint16_t value) {
  machine_.memory.Write16(pc::Memory::Linear(ToFar(at)), value);
}

void Bridge::Read(FarAddress at, void* dst, size_t n) const {
  machine_.memory.Read(pc::Memory::Linear(ToFar(at)), dst, n);
}

void Bridge::Write(FarAddress at, const void* src, size_t n) {
  machine_.memory.Write(pc::Memory::Linear(ToFar(at)), src, n);
}

FarAddress Bridge::AddHandler(std::function<void(RegisterBlock&)> handler) {
  // The handler works on a copy, and all ten words go back afterwards, DS and ES included.
  // Whatever it captures by reference must outlive its last call.
  const pc::FarPtr where = machine_.interrupts.AddHandler([handler = std::move(handler)](pc::Regs& r) {
    RegisterBlock block{r.ax, r.bx, r.cx, r.dx, r.bp, r.si, r.di, r.flags, r.ds, r.es};
    handler(block);
    r.ax = block.ax;
    r.bx = block.bx;
    r.cx = block.cx;
    r.dx = block.dx;
    r.bp = block.bp;
    r.si = block.si;
    r.di = block.di;
    r.flags = block.flags;
    r.ds = block.ds;
    r.es = block.es;
  });
  return FarAddress{where.seg, where.off};
}

}  // namespace platform
