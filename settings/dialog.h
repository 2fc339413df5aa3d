#pragma once
// What the colour chooser and the help share: the frame of seven nested boxes and the
// buttons. The rectangle a dialog covers and puts back is screentext/saveunder.h's.
#include <string_view>

#include "platform/screen.h"

namespace morvante {

// The frame inside the corners (236,4)-(402,101): five outlines in colours 0, 7, 8, 3
// and 14, then the face in colour 7 with a black edge. Its outer edge falls on row
// 100, below the saved rectangle, where the main screen has a black line of its own.
void DrawDialogFrame(platform::Screen& screen);

// A button whose text row is y: a face in colour 8 from x1 to x2 and y - 3 to y + 9
// with a black edge and a colour 7 line inside it, and the text at textX, one pixel
// lower in colour 7, then in place in colour 0.
void DrawDialogButton(platform::Screen& screen, int x1, int x2, int y, std::string_view text, int textX);

}  // namespace morvante
