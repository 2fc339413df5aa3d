// The toolbox's common ground: its buffers, the way it calls DOS (interrupt 21h through
// CallInterruptX, with DS and ES on the buffer segment), the critical-error guard, and
// the two routines that need no disk: the keyboard flush (21h/06h) and the CMOS
// diskette types (register 10h through ports 70h and 71h).
#include "toolbox/toolbox.h"

#include <algorithm>

#include "toolbox/guard.h"

namespace morvante {
namespace {

constexpr int16_t kDosInterrupt = 0x21;
constexpr uint8_t kCriticalErrorVector = 0x24;

// No keyboard buffer holds this many characters; the bound only keeps a DOS that never
// reports an empty keyboard from holding the program forever.
constexpr int kMaxFlushedCharacters = 4096;

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

DirEntryRecord DirEntryRecord::ReadFrom(const platform::Bridge& bridge, platform::FarAddress at) {
  uint8_t raw[kSize] = {};
  bridge.Read(at, raw, kSize);
  return FromBytes(raw);
}

DirEntryRecord DirEntryRecord::FromBytes(const uint8_t* raw) {
  DirEntryRecord record;
  record.attribute = raw[0];
  record.time = Word(raw + 1);
  record.date = Word(raw + 3);
  record.size = static_cast<uint32_t>(Word(raw + 5)) | (static_cast<uint32_t>(Word(raw + 7)) << 16);
  std::copy(raw + 9, raw + 21, record.name.begin());
  return record;
}

void DirEntryRecord::ToBytes(uint8_t* raw) const {
  raw[0] = attribute;
  raw[1] = static_cast<uint8_t>(time);
  raw[2] = static_cast<uint8_t>(time >> 8);
  raw[3] = static_cast<uint8_t>(date);
  raw[4] = static_cast<uint8_t>(date >> 8);
  for (int i = 0; i < 4; ++i) raw[5 + i] = static_cast<uint8_t>(size >> (8 * i));
  std::copy(name.begin(), name.end(), raw + 9);
}

Toolbox::Toolbox(platform::Platform& platform) : pf_(platform), recorded_(std::make_shared<uint16_t>(0)) {
  if (const auto block = pf_.bridge.Allocate(layout::kTotal)) {
    buffers_ = *block;
    haveBuffers_ = true;
  }
  // The hook DOS calls on a critical error: note the code (low byte of DI) plus one
  // and answer "ignore" (AL = 0), so DOS goes on and the routine sees the failure.
  hook_ = pf_.bridge.AddHandler([recorded = recorded_](platform::RegisterBlock& r) {
    *recorded = static_cast<uint16_t>((r.di & 0xFF) + 1);
    r.ax = static_cast<uint16_t>(r.ax & 0xFF00);
  });
}

Toolbox::~Toolbox() {
  if (haveBuffers_) pf_.bridge.Free(buffers_);
}

platform::RegisterBlock Toolbox::Registers(uint16_t ax) const {
  platform::RegisterBlock r;
  r.ax = ax;
  r.ds = r.es = buffers_.segment;
  return r;
}

platform::RegisterBlock Toolbox::CallDos(const platform::RegisterBlock& in) {
  int16_t number = kDosInterrupt;
  platform::RegisterBlock out = in;
  pf_.bridge.CallInterruptX(number, in, out);
  return out;
}

bool Toolbox::NameFits(std::string_view name) {
  const size_t nul = name.find('\0');
  return (nul == std::string_view::npos ? name.size() : nul) <= kMaxNameLength;
}

bool Toolbox::CanCall(std::initializer_list<std::string_view> names, int16_t& err) const {
  for (std::string_view name : names) {
    if (name.empty()) {
      err = 2;
      return false;
    }
  }
  for (std::string_view name : names) {
    if (!NameFits(name)) {
      err = kNameTooLong;
      return false;
    }
  }
  if (!haveBuffers_) {
    err = kNoBuffers;
    return false;
  }
  return true;
}

int16_t Toolbox::ErrorOf(const platform::RegisterBlock& out) const {
  if (*recorded_ != 0) return static_cast<int16_t>(18 + *recorded_);
  if (out.flags & platform::kCarryFlag) return static_cast<int16_t>(out.ax);
  return 0;
}

platform::FarAddress Toolbox::PrepareName(int buffer, std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  text = text.substr(0, kMaxNameLength);
  char copy[layout::kNameSize] = {};
  std::copy(text.begin(), text.end(), copy);
  const platform::FarAddress at = At(layout::kName[buffer]);
  pf_.bridge.Write(at, copy, text.size() + 1);
  return at;
}

uint16_t Toolbox::ReadOpenFunction(uint8_t sharingBits) {
  if (!sharing_) {
    const platform::RegisterBlock version = CallDos(Registers(0x3000));
    sharing_ = (version.ax & 0xFF) >= 3;
  }
  return static_cast<uint16_t>(0x3D00 | (*sharing_ ? sharingBits : 0));
}

CriticalErrorGuard::CriticalErrorGuard(Toolbox& toolbox) : toolbox_(toolbox) {
  if (toolbox_.hookDepth_++ == 0) {
    const platform::RegisterBlock old = toolbox_.CallDos(toolbox_.Registers(0x3500 | kCriticalErrorVector));
    saved_ = platform::FarAddress{old.es, old.bx};
    platform::RegisterBlock set = toolbox_.Registers(0x2500 | kCriticalErrorVector);
    set.ds = toolbox_.hook_.segment;
    set.dx = toolbox_.hook_.offset;
    toolbox_.CallDos(set);
  }
  *toolbox_.recorded_ = 0;
}

CriticalErrorGuard::~CriticalErrorGuard() {
  if (--toolbox_.hookDepth_ != 0) return;
  platform::RegisterBlock set = toolbox_.Registers(0x2500 | kCriticalErrorVector);
  set.ds = saved_.segment;
  set.dx = saved_.offset;
  toolbox_.CallDos(set);
}

Toolbox::HookHeld::HookHeld(Toolbox& toolbox) {
  if (toolbox.haveBuffers_) guard_ = std::make_unique<CriticalErrorGuard>(toolbox);
}

Toolbox::HookHeld::~HookHeld() = default;

FindBufferSwap::FindBufferSwap(Toolbox& toolbox, uint16_t findBuffer) : toolbox_(toolbox) {
  const platform::RegisterBlock old = toolbox_.CallDos(toolbox_.Registers(0x2F00));
  saved_ = platform::FarAddress{old.es, old.bx};
  platform::RegisterBlock set = toolbox_.Registers(0x1A00);
  set.dx = findBuffer;
  toolbox_.CallDos(set);
}

FindBufferSwap::~FindBufferSwap() {
  platform::RegisterBlock set = toolbox_.Registers(0x1A00);
  set.ds = saved_.segment;
  set.dx = saved_.offset;
  toolbox_.CallDos(set);
}

void Toolbox::FlushKeyboard() {
  // Direct console input answers with the zero flag set when no character waits; an
  // extended key is two characters and goes in two rounds.
  for (int i = 0; i < kMaxFlushedCharacters; ++i) {
    platform::RegisterBlock in = Registers(0x0600);
    in.dx = 0x00FF;
    if (CallDos(in).flags & platform::kZeroFlag) return;
  }
}

void Toolbox::FloppyTypes(int16_t& typeA, int16_t& typeB) {
  // The index and data ports must not be split by an interrupt handler that also
  // talks to the CMOS; the previous interrupt state comes back, whatever it was.
  const bool previous = pf_.ports.DisableInterrupts();
  pf_.ports.Out(0x70, 0x10);
  const uint8_t types = pf_.ports.In(0x71);
  pf_.ports.RestoreInterrupts(previous);
  typeA = static_cast<int16_t>(types >> 4);
  typeB = static_cast<int16_t>(types & 7);
}

}  // namespace morvante
