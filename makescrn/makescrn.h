#pragma once
// The main screen: frame, pane headers, button column, icon areas; its palette.
#include "platform/platform.h"
#include "state/program.h"

namespace morvante {

// The whole main screen, the drive list and both panes read and drawn from the top.
void DrawMainScreen(Program& program);
void DrawLeftHeader(platform::Screen& screen);
void DrawRightHeader(platform::Screen& screen);
void DrawButtonColumn(platform::Screen& screen);
void BlackOutPalette(platform::Ports& ports);
void SetScreenPalette(platform::Ports& ports);

}  // namespace morvante
