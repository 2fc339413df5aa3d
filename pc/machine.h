#pragma once
// The virtual PC: memory, the interrupt table, the port bus and the devices, wired to
// one host. Interrupts: 21h DOS, 33h mouse driver (absent with no mouse), 24h the
// critical-error handler. Ports: 3C7h-3C9h DAC, 70h/71h CMOS.
#include <cstdint>
#include <memory>
#include <optional>

#include "pc/clock.h"
#include "pc/cmos.h"
#include "pc/display.h"
#include "pc/dos/dos.h"
#include "pc/host.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/mouse.h"
#include "pc/notes.h"
#include "pc/ports.h"

namespace pc {

struct MachineConfig {
  DosConfig dos;
  bool mouse = true;
};

class Machine : public InputSink, public FrameSource {
 public:
  Machine(Host& host, MachineConfig config);
  ~Machine() override;
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The program waits: the host takes input, lets time pass and shows the screen.
  // When the host ends the run there, the run ends with close_status.
  void Wait(WaitKind kind, double delay_s = 0);

  // InputSink
  void MouseMoved(int x, int y) override;
  void MouseButtons(uint8_t bits) override;
  void KeyPressed(uint8_t character, uint8_t scan_code) override;
  // FrameSource
  uint64_t FrameVersion() const override;
  void Compose(uint8_t* rgb) const override;
  void ComposeIndexed(uint8_t* indices, Colours& colours) const override;
  void UpdateFrame(uint32_t* pixels, std::vector<FrameRect>& changed, bool whole) const override;
  // The picture as ComposeIndexed gives it, taken from the display without a copy:
  // the machine's last act before its end.
  std::vector<uint8_t> TakeComposed(Colours& colours) {
    return display.TakeComposed(colours, mouse ? mouse->Pointer() : PointerImage{});
  }
  bool PointerVisible() const override { return mouse && mouse->Pointer().visible; }

  Host& host;
  Memory memory;
  InterruptTable interrupts;
  PortBus ports;
  Display display;
  std::optional<MouseDriver> mouse;
  Keyboard keyboard;
  Clock clock;
  NotePlayer notes;
  Cmos cmos;
  Dos dos;

  // The CPU's interrupt flag (CLI / STI, PUSHF / POPF).
  bool interrupt_flag = true;
  // DS and ES of the running program: its data segment, where the buffers it hands
  // to DOS and the mouse driver live unless it names another segment.
  uint16_t data_segment = 0;

 private:
  // The pointer as UpdateFrame last drew it.
  mutable PointerImage framed_pointer_{};

 public:
  // The status with which a run ends that the host ends from outside (the window
  // closed, a stop signal, the end of a headless script): 0 unless the program set
  // another, as a screen that waits for a key before ending with status 1 does.
  int close_status = 0;
};

// Register 10h of the CMOS for a set of drives: type 4 (1.44 MB) for A and B when
// they are configured as diskette drives.
uint8_t DisketteTypes(const DosConfig& config);

}  // namespace pc
