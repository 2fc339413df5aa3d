#pragma once
// The icon operations: drag to move or copy, delete mode, rename mode.
#include <cstdint>

#include "state/program.h"

namespace morvante {

void DragIcon(Program& program, int16_t side, int16_t x, int16_t y, int16_t button);
void DeleteMode(Program& program);
void RenameMode(Program& program);

}  // namespace morvante
