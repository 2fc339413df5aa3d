#include "pc/machine.h"

#include <algorithm>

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

namespace {

// Where the pointer covers the screen, clipped to it; empty when it does not show.
FrameRect PointerRect(const PointerImage& p) {
  if (!p.visible) return {};
  const int x1 = std::max(p.x - p.hot_x, 0), y1 = std::max(p.y - p.hot_y, 0);
  const int x2 = std::min(p.x - p.hot_x + 16, Display::kWidth), y2 = std::min(p.y - p.hot_y + 16, Display::kHeight);
  return x1 < x2 && y1 < y2 ? FrameRect{x1, y1, x2 - x1, y2 - y1} : FrameRect{};
}

bool Overlap(const FrameRect& a, const FrameRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

FrameRect Union(const FrameRect& a, const FrameRect& b) {
  const int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
  return {x1, y1, std::max(a.x + a.w, b.x + b.w) - x1, std::max(a.y + a.h, b.y + b.h) - y1};
}

}  // namespace

void Machine::UpdateFrame(uint32_t* pixels, std::vector<FrameRect>& changed, bool whole) const {
  const PointerImage pointer = mouse ? mouse->Pointer() : PointerImage{};
  changed.clear();
  const FrameRect damage = display.TakeDamage();
  const FrameRect all{0, 0, Display::kWidth, Display::kHeight};
  if (whole || damage == all) {
    changed.push_back(all);
  } else {
    // What the display wrote, and where the pointer was and is when it moved or
    // changed; rectangles that overlap are drawn as one.
    std::vector<FrameRect> parts;
    if (!damage.empty()) parts.push_back(damage);
    if (!(pointer == framed_pointer_)) {
      for (const FrameRect& r : {PointerRect(framed_pointer_), PointerRect(pointer)})
        if (!r.empty()) parts.push_back(r);
    }
    for (FrameRect r : parts) {
      for (size_t i = 0; i < changed.size();) {
        if (Overlap(r, changed[i])) {
          r = Union(r, changed[i]);
          changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
          i = 0;
        } else {
          ++i;
        }
      }
      changed.push_back(r);
    }
  }
  for (const FrameRect& r : changed) display.ComposeRect(pixels, r, pointer);
  framed_pointer_ = pointer;
}

}  // namespace pc
