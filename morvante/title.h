#pragma once
// The title screen with its palette fades.
#include "state/program.h"

namespace morvante {

// Loads the title's tables (the title palette and the bird's colours).
void LoadTitleTables();
void ShowTitle(Program& program);

}  // namespace morvante
