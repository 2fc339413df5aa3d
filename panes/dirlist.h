#pragma once
// Each pane's two-column list of subdirectories.
#include <cstdint>

#include "morvante/program.h"

namespace morvante {

void ReadDirList(Program& program, int16_t side);
void DrawDirList(Program& program, int16_t side);
int16_t ScrollDirList(Program& program, int16_t side, int16_t direction);
int16_t PickDirectory(Program& program, int16_t side);

}  // namespace morvante
