#pragma once
// The main screen: frame, pane headers, button column, icon areas; its palette.
#include "morvante/program.h"
#include "platform/platform.h"

namespace morvante {

void DrawMainScreen(Program& program);
void DrawLeftHeader(Program& program);
void DrawRightHeader(Program& program);
void DrawButtonColumn(Program& program);
void DrawRaisedPanel(platform::Screen& screen, int x1, int y1, int x2, int y2);
// An empty list column of seven rows from y 24 to 94.
void ClearListRows(platform::Screen& screen, int x1, int x2);
void BlackOutPalette(platform::Ports& ports);
void SetScreenPalette(platform::Ports& ports);

}  // namespace morvante
