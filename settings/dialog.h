#pragma once
// What the colour chooser and the help share: the frame of seven nested boxes. The
// rectangle a dialog covers and puts back is screentext/saveunder.h's, its buttons
// screentext/screentext.h's DrawButton.
#include "platform/screen.h"

namespace morvante {

// The frame inside the corners (236,4)-(402,101): five outlines in colours 0, 7, 8, 3
// and 14, then the face in colour 7 with a black edge. Its outer edge falls on row
// 100, below the saved rectangle, where the main screen has a black line of its own.
void DrawDialogFrame(platform::Screen& screen);

}  // namespace morvante
