#pragma once
// The program's view of the PC: a bundle of the small services below, each over the
// same machine.
#include "platform/bridge.h"
#include "platform/clock.h"
#include "platform/end.h"
#include "platform/font.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/registers.h"
#include "platform/screen.h"
#include "platform/sound.h"

namespace platform {

struct Platform {
  explicit Platform(pc::Machine& machine)
      : screen(machine), ports(machine), keyboard(machine), clock(machine), sound(machine), bridge(machine) {}

  Screen screen;
  Ports ports;
  Keyboard keyboard;
  Clock clock;
  Sound sound;
  Bridge bridge;
};

}  // namespace platform
