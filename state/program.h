#pragma once
// The program-wide records, owned in one place for the whole run: the two panes, the
// shared drive list, the background colour, the mouse state and pointer shapes, and
// the file services with their buffers. Every module that works on more than one of
// them sits above this one; the ones below it (text, panels, the mouse, the toolbox,
// the icon reader) take only the parts they touch.
#include <array>
#include <cstdint>

#include "mice/mouse.h"
#include "names/names.h"
#include "state/pane.h"
#include "platform/platform.h"
#include "toolbox/toolbox.h"

namespace morvante {

struct Program {
  explicit Program(platform::Platform& platform) : pf(platform), mouse(platform), toolbox(platform) {}

  platform::Platform& pf;
  Mouse mouse;
  Toolbox toolbox;
  std::array<Pane, 2> panes{};  // side 1 is panes[0], side 2 panes[1]
  DriveList drives;
  int16_t backgroundColour = kWhite;

  Pane& pane(int side) { return panes[static_cast<size_t>(side - 1)]; }
};

}  // namespace morvante
