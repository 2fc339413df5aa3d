#pragma once
// The icon operations: drag to move or copy, delete mode, rename mode.
#include <cstdint>

#include "iconops/shared.h"
#include "state/program.h"

namespace morvante {

// A press of button (1 left: copy, 2 right: move) at (x, y) in the side's grid.
void DragIcon(Program& program, int16_t side, int16_t x, int16_t y, int16_t button);

// Delete mode, until CLOSE: each left click on an icon deletes its file.
void DeleteMode(Program& program);
// Deletes the icon under (x, y) in the side's grid, if any, and shows the pane anew.
void DeleteClickedIcon(Program& program, int16_t side, int16_t x, int16_t y);

// Rename mode, until CLOSE or one click in a grid.
void RenameMode(Program& program);
// The entry form for a new name of the icon under (x, y), and the rename.
void EnterName(Program& program, int16_t side, int16_t x, int16_t y);

}  // namespace morvante
