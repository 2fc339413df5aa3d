#pragma once
// Each pane's two-column list of subdirectories.
#include <cstdint>

#include "state/program.h"

namespace morvante {

// Reads the subdirectories of the side's path and draws the first page of them.
void ReadDirList(Program& program, int16_t side);
// The same for a side whose path is that of side `from`, which has just read it: its
// list taken from there, drawn as ReadDirList draws it.
void CopyDirList(Program& program, int16_t side, int16_t from);
void DrawDirList(Program& program, int16_t side);
int16_t ScrollDirList(Pane& pane, int16_t direction);
// Enters the directory under the pointer's published position: 0 when the pane moved
// (its list is then read and drawn), 1 when the press hit no name.
int16_t PickDirectory(Program& program, int16_t side);
// The side's directory column emptied, with the divider between its two columns.
void ClearDirColumn(platform::Screen& screen, int16_t side);

}  // namespace morvante
