#pragma once
// The screen's building blocks that several parts of the program draw: a rectangle
// filled or outlined, the text of a list, the raised grey panel and an empty list
// column. Shadowed text is grafprin's
// ShadowText; buttons, frames and the rest of what dialogs are made of are in
// screentext/dialog_kit.h.
#include <string_view>

#include "platform/screen.h"
#include "screentext/layout.h"

namespace morvante {

// The rectangle filled with the colour, and its outline in the colour.
void FillRect(platform::Screen& screen, const Rect& rect, int colour);
void OutlineRect(platform::Screen& screen, const Rect& rect, int colour);

// A text of a list column or of an icon's name: one pixel lower in dark grey, then in
// place in black.
void DrawListText(platform::Screen& screen, std::string_view text, int x, int y);

// A raised panel: five nested outlines make the bevel and a black-edged face in light
// grey fills the inside; the panel's own edge is left as it was.
void DrawRaisedPanel(platform::Screen& screen, int x1, int y1, int x2, int y2);

// An empty list column of seven rows from y 24 to 94.
void ClearListRows(platform::Screen& screen, int x1, int x2);

}  // namespace morvante
