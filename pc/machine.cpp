#include "pc/machine.h"

namespace pc {

uint8_t DisketteTypes(const DosConfig& config) {
  uint8_t types = 0;
  for (const DriveMapping& d : config.drives) {
    if (!d.floppy) continue;
    if (d.letter == 'A') types |= 0x40;
    if (d.letter == 'B') types |= 0x04;
  }
  return types;
}

Machine::Machine(Host& h, MachineConfig config)
    : host(h),
      interrupts(memory),
      clock(h),
      notes(h),
      cmos(DisketteTypes(config.dos)),
      dos(memory, interrupts, keyboard, config.dos) {
  ports.Map(0x3C7, display);
  ports.Map(0x3C8, display);
  ports.Map(0x3C9, display);
  ports.Map(0x70, cmos);
  ports.Map(0x71, cmos);
  interrupts.SetVector(0x21, interrupts.AddHandler([this](Regs& r) { dos.Handle(r); }));
  if (config.mouse) {
    mouse.emplace(memory);
    // A status poll is where the program waits for the mouse: the host takes input
    // and lets time pass before the driver answers.
    interrupts.SetVector(0x33, interrupts.AddHandler([this](Regs& r) {
      if (r.ax == 3) Wait(WaitKind::kMouse);
      mouse->Handle(r);
    }));
  }
  // The program's data segment: one 64 KiB segment of conventional memory.
  data_segment = memory.Allocate(0x10000)->seg;
}

Machine::~Machine() = default;

void Machine::Wait(WaitKind kind, double delay_s) {
  try {
    host.Waiting(kind, delay_s, *this, *this);
  } catch (PowerOff& off) {
    if (off.closed) off.status = close_status;
    throw;
  }
}

void Machine::MouseMoved(int x, int y) {
  if (mouse) mouse->HostMoved(x, y);
}

void Machine::MouseButtons(uint8_t bits) {
  if (mouse) mouse->HostButtons(bits);
}

void Machine::KeyPressed(uint8_t character, uint8_t scan_code) { keyboard.Push(character, scan_code); }

uint64_t Machine::FrameVersion() const { return display.version() + (mouse ? mouse->version() : 0); }

void Machine::Compose(uint8_t* rgb) const { display.Compose(rgb, mouse ? mouse->Pointer() : PointerImage{}); }

void Machine::ComposeIndexed(uint8_t* indices, Colours& colours) const {
  display.ComposeIndexed(indices, colours, mouse ? mouse->Pointer() : PointerImage{});
}

}  // namespace pc
