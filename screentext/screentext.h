#pragma once
// The screen's building blocks that several parts of the program draw: shadowed text,
// the raised grey panel and an empty list column.
#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace morvante {

// Text drawn twice for its shadow: first at shadowY in shadowColour, then at faceY in
// faceColour, both at x and the vertical scale yscale.
void ShadowText(platform::Screen& screen, std::string_view text, int x, int shadowY, int shadowColour, int faceY,
                int faceColour, int yscale = 1);

// A text of a list column or of an icon's name: one pixel lower in colour 8, then in
// place in colour 0.
void DrawListText(platform::Screen& screen, std::string_view text, int x, int y);

// A raised panel: five nested outlines make the bevel and a black-edged face in colour
// 7 fills the inside; the panel's own edge is left as it was.
void DrawRaisedPanel(platform::Screen& screen, int x1, int y1, int x2, int y2);

// A button whose text row is y: a face in colour 8 from x1 to x2 and y - 3 to y + 9
// with a black edge and a colour 7 line inside it, and the text at textX, one pixel
// lower in colour 7, then in place in colour 0.
void DrawButton(platform::Screen& screen, int x1, int x2, int y, std::string_view text, int textX);

// An empty list column of seven rows from y 24 to 94.
void ClearListRows(platform::Screen& screen, int x1, int x2);

}  // namespace morvante
